/*
 * Opens a menu through the dispatcher and reads back the prompt box's texts for checks.
 */
#include "menu_rig.h"

#include "ui/dispatcher.h"
#include "ui/prompt_box.h"

namespace orbis::test {

void MenuRig::open(int install) {
    in->dispatch.open_menu(install);
    // Composes a frame so the getters below read the opened menu.
    frame();
}

std::string MenuRig::title() const {
    return in->prompt.title();
}

std::string MenuRig::value() const {
    return in->prompt.value();
}

std::string MenuRig::message(int line) const {
    return in->prompt.message(line);
}

}  // namespace orbis::test
