#pragma once
// The paint shop on the main menu's showroom vehicle: body colour, gloss and metal, livery, glass
// tint and neon, shown live on the vehicle's materials; Confirm stores them for that vehicle, a
// livery is stored at once, and switching the showroom vehicle drops what was not confirmed.
#include <string>
#include <variant>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class MainMenu;

class ChangeColor final : public engine::component {
public:
    // Scene settings, in declaration order.
    engine::color Paint{};
    std::vector<engine::material*> Mat;  // body material per vehicle number
    float R = 0, G = 0, B = 0;
    float Glossiness = 0;
    float Metallic = 0;
    std::vector<std::string> Livery;  // texture names; "" is no livery
    int SelectedLivery = 0;
    engine::color Glass{};
    std::vector<engine::material*> GMat;  // glass material per vehicle number
    float gR = 0, gG = 0, gB = 0, gA = 0;
    engine::color Wheel1{};
    std::vector<engine::material*> w1Mat;
    float w1R = 0, w1G = 0, w1B = 0;
    engine::color Wheel2{};
    std::vector<engine::material*> w2Mat;
    float w2R = 0, w2G = 0, w2B = 0;
    engine::color neon{};
    // Neon glow per vehicle number: the showroom shows the neon colour on it, lit.
    std::vector<engine::material*> Nmat;
    float nR = 0, nG = 0, nB = 0;
    engine::color Smoke{};
    std::vector<engine::material*> Smat;
    float sR = 0, sG = 0, sB = 0;
    engine::audio_source* AuSource = nullptr;
    std::string ButtonSound, SprayLoadSound;
    engine::ui_text* SectionText = nullptr;
    int Section = 1;
    engine::game_object* BodySection = nullptr;
    engine::game_object* DetailsSection = nullptr;
    MainMenu* mainMenu = nullptr;
    // The CONFIRM button's label: reads "SAVED" for a moment after a confirm, so the player sees
    // the paint was kept (may be unset).
    engine::ui_text* ConfirmLabel = nullptr;
    static constexpr float saved_seconds = 1.5f;
    int CarSelected = 0;
    int PreviousCarSelected = 0;
    float saved_left() const { return savedLeft_; }

    void on_first_frame() override;
    void on_update() override;

    void PaintStart();
    void SetR(float red);
    void SetG(float green);
    void SetB(float blue);
    void SetGloss(float gloss);
    void SetMetal(float metall);
    void SetGlassR(float gRed);
    void SetGlassG(float gGreen);
    void SetGlassB(float gBlue);
    void SetGlassA(float gAlpha);
    void SetNeonR(float nRed);
    void SetNeonG(float nGreen);
    void SetNeonB(float nBlue);
    void SetLivery(int liv);
    void ConfirmColor();
    void NextSection();
    void LoadColor();

    // What Confirm stores for the vehicle, in the order it stores it: the livery is the one int.
    struct stored_paint {
        std::string key;
        std::variant<float, int> value;
    };
    std::vector<stored_paint> confirmed_paint() const;

private:
    int shown_vehicle() const;
    engine::material* body() const;
    engine::material* glass() const;
    engine::material* glow() const;
    void apply_livery();
    void apply_body();
    void play(const std::string& clip);

    float savedLeft_ = 0;
    std::string confirmWords_;  // the label's own text, put back when "SAVED" has shown
};

}  // namespace game
