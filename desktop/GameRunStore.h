#pragma once
// The store steps of the game's run: from the room (a widget puzzle left open is closed first)
// the child opens the store with the coin
// button, picks a widget, buys the first skin its coins pay for and sees it worn, closes the
// store, then leaves the game through the room's and the map's back keys.
#include <string>

namespace desktop {

class StoreSteps {
public:
    // Each action waits until the screen it acts on has settled (now: the run's clock); true
    // once done.
    // Closes a widget puzzle left open by the steps before with one tap beside its board, made
    // once the opened gift box's touch mask has gone; true once none is open.
    bool closePuzzle(double now);
    bool tapCoinButton(double now);
    bool chooserShown() const;
    bool tapWidget(double now);
    bool popupShown() const;
    bool tapSkinForSale(double now);
    bool buyDialogShown() const;
    bool tapBuy(double now);
    // The room's widget wears the bought skin; what happened is written to `what`.
    bool skinWorn(std::string& what);
    // The coin-centre detour: a skin the coins do not pay for, the buy dialog's coins-short box,
    // its offer pushing the coin centre over the game, and the way back with its balance.
    bool tapSkinTooDear(double now);
    bool coinsShortBoxShown() const;
    bool tapCoinCentreOffer(double now);
    bool coinCentreShown() const;
    // Back over the game with the buy dialog as it was; the balance is written to `what`.
    bool backFromCoinCentre(std::string& what) const;
    bool tapCancel(double now);
    bool tapBeside(double now);
    bool storeClosed() const;
    bool pressBack(double now);
    bool mapShown() const;

private:
    // Lets an action go when the last step is kSettle old and no reply is on its way.
    bool ready(double now);

    double since = -1;
    unsigned skinId = 0;
    unsigned dearSkinId = 0;
    unsigned coinsBefore = 0;
    bool tappedPuzzle = false;
};

} // namespace desktop
