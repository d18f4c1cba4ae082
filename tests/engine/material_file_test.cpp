/*
 * Loads materials from JSON files and checks both what the library holds and which errors it
 * reports. Each test writes its text to a temporary file, passes it to load_file and removes it
 * before the checks, so a failed assertion leaves no file behind. Problems come back as lines in
 * the caller's vector: a bad entry costs one line and the good ones around it still load, while an
 * unusable file gives one line and no material.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/material.h"

namespace {

std::string write_temp(const std::string& text) {
    // ctest runs each test in its own process at the same time: the name must be the process's own.
    auto path = std::filesystem::temp_directory_path() / ("drivesim-materials-" + std::to_string(getpid()) + ".json");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // caller loads it.
    std::ofstream(path) << text;
    return path.string();
}

TEST(EngineMaterialFileTest, GivesColoursFloatsAndTexturesAndNamesEachBadEntry) {
    std::string path = write_temp(R"({
        "Paint": {"_Color": [1, 0.5, 0.25], "_Glossiness": 0.8, "_MainTex": "checker", "_Tint": [0, 0, 1, 0.2]},
        "Broken": {"_Color": [1, "red", 0], "_Bad": true},
        "NotAnObject": 3
    })");
    engine::material_library lib;
    std::vector<std::string> errors;
    lib.load_file(path, errors);
    std::filesystem::remove(path);

    const engine::material* paint = lib.find("Paint");
    ASSERT_NE(paint, nullptr);
    // A colour of three numbers gets an alpha of 1; "_Tint" gives its own as the fourth.
    EXPECT_EQ(paint->get_color("_Color"), (engine::color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(paint->get_color("_Tint"), (engine::color{0, 0, 1, 0.2f}));
    EXPECT_FLOAT_EQ(paint->get_float("_Glossiness"), 0.8f);
    EXPECT_EQ(paint->get_texture("_MainTex"), "checker");

    ASSERT_EQ(errors.size(), 3u);
    // Errors follow the sorted keys of a nlohmann object, not the text: "_Bad" comes before
    // "_Color" though it is written after it.
    EXPECT_NE(errors[0].find("Broken._Bad"), std::string::npos);
    EXPECT_NE(errors[1].find("Broken._Color"), std::string::npos);
    EXPECT_NE(errors[2].find("NotAnObject"), std::string::npos);
}

TEST(EngineMaterialFileTest, AMissingOrMalformedFileIsOneErrorAndNoMaterial) {
    // An empty file, valid JSON whose root is not an object, and text that is not JSON.
    for (const char* text : {"", "[1, 2]", "{ not json"}) {
        std::string path = write_temp(text);
        engine::material_library lib;
        std::vector<std::string> errors;
        lib.load_file(path, errors);
        std::filesystem::remove(path);
        EXPECT_EQ(errors.size(), 1u) << text;
        EXPECT_TRUE(lib.all().empty()) << text;
    }
    engine::material_library lib;
    std::vector<std::string> errors;
    lib.load_file("/nonexistent/materials.json", errors);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(EngineMaterialFileTest, ASyntaxErrorIsPlacedAndNumbersPastAFloatAreRefused) {
    {
        // The colon after "_Color" is left out, which puts the error on the second line of the
        // file.
        std::string path = write_temp("{\n  \"Paint\": {\"_Color\" [1, 0, 0]}\n}");
        engine::material_library lib;
        std::vector<std::string> errors;
        lib.load_file(path, errors);
        std::filesystem::remove(path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("line 2, column"), std::string::npos) << errors[0];
    }
    // Both 1e300 and 1e39 fit a double but exceed the largest float, about 3.4e38. "_Metallic" in
    // the same material must still load.
    std::string path = write_temp(R"({"Huge": {"_Glossiness": 1e300, "_Color": [1e39, 0, 0], "_Metallic": 0.5}})");
    engine::material_library lib;
    std::vector<std::string> errors;
    lib.load_file(path, errors);
    std::filesystem::remove(path);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Huge._Color"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Huge._Glossiness"), std::string::npos) << errors[1];
    EXPECT_FLOAT_EQ(lib.find("Huge")->get_float("_Metallic"), 0.5f);
}

}  // namespace
