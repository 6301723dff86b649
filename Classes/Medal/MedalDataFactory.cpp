/*
 * Creates the settings object on first use; after a purge the next call starts from the defaults
 * again.
 */
#include "Medal/MedalDataFactory.h"

#include <new>

MedalDataFactory* MedalDataFactory::s_instance = nullptr;

MedalDataFactory* MedalDataFactory::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) MedalDataFactory();
    return s_instance;
}

void MedalDataFactory::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}
