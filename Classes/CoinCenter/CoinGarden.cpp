/*
 * Keeps the pointer to the current garden; a destroyed garden clears it only while it still points
 * to that garden.
 */
#include "CoinCenter/CoinGarden.h"

namespace zuvo {

namespace {
CoinGarden* s_current = nullptr;
}

CoinGarden::~CoinGarden() {
    if (s_current == this) s_current = nullptr;
}

CoinGarden* CoinGarden::current() { return s_current; }

void CoinGarden::setCurrent(CoinGarden* garden) { s_current = garden; }

} // namespace zuvo
