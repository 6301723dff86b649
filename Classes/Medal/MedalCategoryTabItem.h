#pragma once
// The category tabs at the edge of the medal book: check boxes on the phone, pictures on the
// tablet (one per page edge). Each knows its place among the tab ids and its category.
#include <string>

#include "ui/CheckBox.h"
#include "ui/ImageView.h"

// The tab pictures and voices by category; "" for a category without one.
const char* medalPhoneTabPicture(long categoryId);
const char* medalPadTabPicture(long categoryId, bool leftPage);
const char* medalCategoryVoice(long categoryId);
// The phone tab that pulses with a category's voice; -1 for none.
int medalPhoneVoiceTab(long categoryId);

class MedalCategoryTabItem : public engine::ui::CheckBox {
public:
    // The same picture as background, selected background and cross.
    static MedalCategoryTabItem* create(const std::string& picture);
    int index = 0;
    long categoryId = 0;

private:
    MedalCategoryTabItem() = default;
};

class MedalCategoryTabItemPad : public engine::ui::ImageView {
public:
    static MedalCategoryTabItemPad* create(const std::string& picture);
    int index = 0;
    int totalTab = 0;
    long categoryId = 0;
    bool topTab = false;
    bool leftPageTab = false;

private:
    MedalCategoryTabItemPad() = default;
};
