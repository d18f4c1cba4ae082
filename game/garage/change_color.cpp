/*
 * Holds one vehicle's paint as plain numbers: the setters change them, and on_update() builds
 * colours from them and writes these to the vehicle's materials. A change of vehicle number makes
 * LoadColor() refill the body, glass and neon numbers from the store before anything is drawn with
 * them. ConfirmColor() writes the list made by confirmed_paint(). The livery goes its own way, as
 * apply_livery() sets its textures on a load or a choice and not on each update.
 */
#include "game/garage/change_color.h"

#include <string>

#include "engine/log.h"
#include "engine/time_state.h"
#include "game/menu/main_menu.h"
#include "game/state/keys.h"

namespace game {

namespace {

// Gives null for a number without a material, and the callers then skip that part, so a list may
// be shorter than the vehicle list.
engine::material* at(const std::vector<engine::material*>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : nullptr;
}

}  // namespace

// Without a menu, CarSelected is its own source: setting the field switches the vehicle, and
// on_update() notices by comparing it with PreviousCarSelected.
int ChangeColor::shown_vehicle() const { return mainMenu ? mainMenu->currentVehicleNumber : CarSelected; }

engine::material* ChangeColor::body() const { return at(Mat, CarSelected); }
engine::material* ChangeColor::glass() const { return at(GMat, CarSelected); }
engine::material* ChangeColor::glow() const { return at(Nmat, CarSelected); }

void ChangeColor::play(const std::string& clip) {
    if (AuSource && !clip.empty()) AuSource->play_one_shot(clip);
}

void ChangeColor::on_first_frame() {
    CarSelected = shown_vehicle();
    // Set equal so that the first on_update() does not load the same vehicle a second time.
    PreviousCarSelected = CarSelected;
    engine::store& store = prefs();
    if (read(store, keys::ColorChange) == 0) {
        // Every vehicle starts white, once per installation.
        const int count = mainMenu ? static_cast<int>(mainMenu->vehicleSetting.size()) : static_cast<int>(Mat.size());
        // Only the body colour is written; gloss, glass and neon are left to what their keys give.
        // One flag covers all vehicles, so a vehicle added to the list after it is set is not
        // filled here.
        for (int n = 0; n < count; ++n) {
            write(store, keys::RedMat(n), 1.0f);
            write(store, keys::GreenMat(n), 1.0f);
            write(store, keys::BlueMat(n), 1.0f);
        }
        write(store, keys::ColorChange, 1);
    }
    LoadColor();
}

void ChangeColor::LoadColor() {
    const engine::store& store = prefs();
    const int n = CarSelected;
    R = read(store, keys::RedMat(n));
    G = read(store, keys::GreenMat(n));
    B = read(store, keys::BlueMat(n));
    Glossiness = read(store, keys::GlossMat(n));
    Metallic = read(store, keys::MetalMat(n));
    SelectedLivery = read(store, keys::Livery(n));
    apply_livery();
    gR = read(store, keys::GlassR(n));
    gG = read(store, keys::GlassG(n));
    gB = read(store, keys::GlassB(n));
    gA = read(store, keys::GlassA(n));
    nR = read(store, keys::neonR(n));
    nG = read(store, keys::neonG(n));
    nB = read(store, keys::neonB(n));
}

void ChangeColor::apply_livery() {
    if (SelectedLivery < 0 || SelectedLivery >= static_cast<int>(Livery.size())) {
        // A stored index past the pictures would read beyond the list; the first picture stands in.
        engine::debug_log::warning("ChangeColor: livery " + std::to_string(SelectedLivery) + " of vehicle " +
                                   std::to_string(CarSelected) + " is not one of the " +
                                   std::to_string(Livery.size()) + " liveries; using livery 0");
        // Replaced after the warning, so the log names the stored number. With no pictures at all
        // the index still becomes 0 and the material keeps its textures.
        SelectedLivery = 0;
        if (Livery.empty()) return;
    }
    if (engine::material* m = body()) {
        const std::string& picture = Livery[static_cast<std::size_t>(SelectedLivery)];
        m->set_texture("_DetailAlbedoMap", picture);
        // Drawn as the body's own picture as well, under its paint: the cheap lighting reads one
        // texture only, and a detail map over white paint left the stripes unseen.
        m->set_texture("_MainTex", picture);
    }
}

void ChangeColor::apply_body() {
    if (engine::material* m = body()) {
        m->set_color("_Color", Paint);
        m->set_float("_Glossiness", Glossiness);
        m->set_float("_Metallic", Metallic);
    }
}

void ChangeColor::on_update() {
    if (savedLeft_ > 0) {
        // Unscaled time lets the label return to its own words even while game time is stopped.
        savedLeft_ -= time().unscaled_delta_time();
        if (savedLeft_ <= 0 && ConfirmLabel) ConfirmLabel->text = confirmWords_;
    }
    CarSelected = shown_vehicle();
    // Loading comes before the colours are built; otherwise the old vehicle's paint would go onto
    // the new one's materials for a frame.
    if (CarSelected != PreviousCarSelected) {
        PreviousCarSelected = CarSelected;
        LoadColor();
    }
    Paint = {R, G, B, 1};
    Glass = {gR, gG, gB, gA};
    Wheel1 = {w1R, w1G, w1B, 1};
    Wheel2 = {w2R, w2G, w2B, 1};
    neon = {nR, nG, nB, 1};
    Smoke = {sR, sG, sB, 1};
    apply_body();
    if (engine::material* m = glass()) m->set_color("_Color", Glass);
    if (engine::material* m = glow()) {
        m->set_color("_Color", neon);
        m->set_color("_EmissionColor", neon);
    }
}

void ChangeColor::PaintStart() {
    // Fetched before the play() below, which stays silent without a source; this replaces a source
    // set by the scene.
    AuSource = object().get_component<engine::audio_source>();
    play(SprayLoadSound);
}

// The setters do not limit their values: a number goes to the material on the next on_update(),
// and to the store on a confirm, just as given.
void ChangeColor::SetR(float red) { R = red; }
void ChangeColor::SetG(float green) { G = green; }
void ChangeColor::SetB(float blue) { B = blue; }
void ChangeColor::SetGloss(float gloss) { Glossiness = gloss; }
void ChangeColor::SetMetal(float metall) { Metallic = metall; }
void ChangeColor::SetGlassR(float gRed) { gR = gRed; }
void ChangeColor::SetGlassG(float gGreen) { gG = gGreen; }
void ChangeColor::SetGlassB(float gBlue) { gB = gBlue; }
void ChangeColor::SetGlassA(float gAlpha) { gA = gAlpha; }
void ChangeColor::SetNeonR(float nRed) { nR = nRed; }
void ChangeColor::SetNeonG(float nGreen) { nG = nGreen; }
void ChangeColor::SetNeonB(float nBlue) { nB = nBlue; }

void ChangeColor::SetLivery(int liv) {
    SelectedLivery = liv;
    apply_livery();
    // Stored after apply_livery(), which may have changed the index: choosing 9 out of 5 liveries
    // stores 0.
    write(prefs(), keys::Livery(CarSelected), SelectedLivery);
}

void ChangeColor::ConfirmColor() {
    play(ButtonSound);
    if (ConfirmLabel) {
        // The label's words are taken only while "SAVED" is not showing. A second press within the
        // 1.5 seconds would otherwise keep "SAVED" as the label's own text; it just restarts the
        // time.
        if (savedLeft_ <= 0) confirmWords_ = ConfirmLabel->text;
        ConfirmLabel->text = "SAVED";
        savedLeft_ = saved_seconds;
    }
    // Rebuilt here because a setter may have run since the last on_update(), so the body shows the
    // same numbers that are stored below.
    Paint = {R, G, B, 1};
    apply_body();
    engine::store& store = prefs();
    for (const stored_paint& p : confirmed_paint()) {
        if (const int* whole = std::get_if<int>(&p.value)) store.set_int(p.key, *whole);
        else store.set_float(p.key, std::get<float>(p.value));
    }
}

std::vector<ChangeColor::stored_paint> ChangeColor::confirmed_paint() const {
    const int n = CarSelected;
    // Takes float keys only, so the livery is put in by hand and stays an int, which
    // ConfirmColor() sends to set_int().
    auto f = [](const pref_key<float>& k, float v) { return stored_paint{k.text, v}; };
    return {f(keys::RedMat(n), R),         f(keys::GreenMat(n), G),   f(keys::BlueMat(n), B),
            f(keys::GlossMat(n), Glossiness), f(keys::MetalMat(n), Metallic),
            stored_paint{keys::Livery(n).text, SelectedLivery},
            f(keys::GlassR(n), gR),        f(keys::GlassG(n), gG),    f(keys::GlassB(n), gB),
            f(keys::GlassA(n), gA),        f(keys::wheel1R(n), w1R),  f(keys::wheel1G(n), w1G),
            f(keys::wheel1B(n), w1B),      f(keys::wheel2R(n), w2R),  f(keys::wheel2G(n), w2G),
            f(keys::wheel2B(n), w2B),      f(keys::neonR(n), nR),     f(keys::neonG(n), nG),
            f(keys::neonB(n), nB),         f(keys::smokeR(n), sR),    f(keys::smokeG(n), sG),
            f(keys::smokeB(n), sB)};
}

void ChangeColor::NextSection() {
    play(ButtonSound);
    // Runs 1, 2, 1. The panels are not touched before the first press, so the scene has to start
    // with the one that matches Section.
    Section = Section == 2 ? 1 : Section + 1;
    const bool body_section = Section == 1;
    if (SectionText) SectionText->text = body_section ? "Body" : "Details";
    if (BodySection) BodySection->set_active(body_section);
    if (DetailsSection) DetailsSection->set_active(!body_section);
}

}  // namespace game
