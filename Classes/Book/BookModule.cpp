#include "Book/BookModule.h"

#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"

namespace zuvo {

void registerBookModule() {
    ModuleEntry book;
    book.type = GameManager::kSceneBook;
    // No scene class: the host's start-play entry opens the prepare scene itself, and the
    // player never enters pushedModules, so it has no end-of-visit step either.
    book.purge = [] {
        BookLoadControl::purgeInstance();
        BookPlayControl::purgeInstance();
    };
    registerModule(std::move(book));
}

} // namespace zuvo
