/*
 * Registers the paint shop component, a button tint helper and a colour palette with the engine's
 * type registry, pairing each text name with a pointer to a data member or method. The strings are
 * independent of the C++ names: the compiler catches a wrong member but not a wrong string.
 */
#include "game/garage/paint_types.h"

#include "engine/type_registry.h"
#include "game/garage/change_button_coler.h"
#include "game/garage/change_color.h"
#include "game/garage/color_picker.h"
#include "game/menu/main_menu.h"

namespace game {

// Adds to the registry it is given and keeps nothing itself. It is separate from
// register_garage_types, so calling that function does not register these three types.
void register_paint_types(engine::type_registry& types) {
    // The prefixes keep the colour channels apart: R, G and B have none, g goes with Glass, w1 and
    // w2 with the wheels, n with neon and s with Smoke. Glass alone has a fourth channel, gA, with
    // its own SetGlassA. The wheel and smoke channels are registered as fields without setters
    // named after them, unlike glass and neon.
    types.add<ChangeColor>("ChangeColor")
        .field("Paint", &ChangeColor::Paint)
        .field("Mat", &ChangeColor::Mat)
        .field("R", &ChangeColor::R)
        .field("G", &ChangeColor::G)
        .field("B", &ChangeColor::B)
        .field("Glossiness", &ChangeColor::Glossiness)
        .field("Metallic", &ChangeColor::Metallic)
        .field("Livery", &ChangeColor::Livery)
        .field("SelectedLivery", &ChangeColor::SelectedLivery)
        .field("Glass", &ChangeColor::Glass)
        .field("GMat", &ChangeColor::GMat)
        .field("gR", &ChangeColor::gR)
        .field("gG", &ChangeColor::gG)
        .field("gB", &ChangeColor::gB)
        .field("gA", &ChangeColor::gA)
        .field("Wheel1", &ChangeColor::Wheel1)
        .field("w1Mat", &ChangeColor::w1Mat)
        .field("w1R", &ChangeColor::w1R)
        .field("w1G", &ChangeColor::w1G)
        .field("w1B", &ChangeColor::w1B)
        .field("Wheel2", &ChangeColor::Wheel2)
        .field("w2Mat", &ChangeColor::w2Mat)
        .field("w2R", &ChangeColor::w2R)
        .field("w2G", &ChangeColor::w2G)
        .field("w2B", &ChangeColor::w2B)
        .field("neon", &ChangeColor::neon)
        .field("Nmat", &ChangeColor::Nmat)
        .field("nR", &ChangeColor::nR)
        .field("nG", &ChangeColor::nG)
        .field("nB", &ChangeColor::nB)
        .field("Smoke", &ChangeColor::Smoke)
        .field("Smat", &ChangeColor::Smat)
        .field("sR", &ChangeColor::sR)
        .field("sG", &ChangeColor::sG)
        .field("sB", &ChangeColor::sB)
        .field("AuSource", &ChangeColor::AuSource)
        .field("ButtonSound", &ChangeColor::ButtonSound)
        .field("SprayLoadSound", &ChangeColor::SprayLoadSound)
        .field("ConfirmLabel", &ChangeColor::ConfirmLabel)
        .field("SectionText", &ChangeColor::SectionText)
        .field("Section", &ChangeColor::Section)
        .field("BodySection", &ChangeColor::BodySection)
        .field("DetailsSection", &ChangeColor::DetailsSection)
        .field("mainMenu", &ChangeColor::mainMenu)
        .field("CarSelected", &ChangeColor::CarSelected)
        .field("PreviousCarSelected", &ChangeColor::PreviousCarSelected)
        .op("PaintStart", &ChangeColor::PaintStart)
        .op("SetR", &ChangeColor::SetR)
        .op("SetG", &ChangeColor::SetG)
        .op("SetB", &ChangeColor::SetB)
        .op("SetGloss", &ChangeColor::SetGloss)
        .op("SetMetal", &ChangeColor::SetMetal)
        .op("SetGlassR", &ChangeColor::SetGlassR)
        .op("SetGlassG", &ChangeColor::SetGlassG)
        .op("SetGlassB", &ChangeColor::SetGlassB)
        .op("SetGlassA", &ChangeColor::SetGlassA)
        .op("SetNeonR", &ChangeColor::SetNeonR)
        .op("SetNeonG", &ChangeColor::SetNeonG)
        .op("SetNeonB", &ChangeColor::SetNeonB)
        .op("SetLivery", &ChangeColor::SetLivery)
        .op("ConfirmColor", &ChangeColor::ConfirmColor)
        .op("NextSection", &ChangeColor::NextSection);

    // ChangeColor in this chain is a method of ChangeButtonColer, not the class registered above
    // under the same text. The qualified pointer keeps them apart in C++, and the registry
    // receives one as a type name and the other as an op.
    types.add<ChangeButtonColer>("ChangeButtonColer")
        .field("unPressedColor", &ChangeButtonColer::unPressedColor)
        .field("PressedColor", &ChangeButtonColer::PressedColor)
        .field("image", &ChangeButtonColer::image)
        .op("ChangeColor", &ChangeButtonColer::ChangeColor);

    // Exposes a single action, SetColor; Colors and vehicleType are plain data beside it.
    types.add<ColorPicker>("ColorPicker")
        .field("Colors", &ColorPicker::Colors)
        .field("vehicleType", &ColorPicker::vehicleType)
        .op("SetColor", &ColorPicker::SetColor);
}

}  // namespace game
