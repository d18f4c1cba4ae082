// The menu's links and one-off rewards on the real menu scene: social pages pay 500 once each,
// 5 s after the press and for the page opened last; the free-cash claim; the company label; the
// store links; and the address opener's refusals. Push messages only reach the log, tokens
// without their value.
#include <chrono>
#include <string>
#include <thread>

#include "game/ads/outside_links.h"
#include "game/state/outside_links.h"
#include "platform/links/address_opener.h"
#include "platform/push/push_messaging.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

using game::keys::GameScore;
using platform::address_opener;

class OutsideLinks : public menu_fixture {
protected:
    // The list of opened addresses and the push subscribers are static, shared by the whole test
    // process. Without these resets, counts such as opened().size() would include what an earlier
    // test left.
    void SetUp() override {
        menu_fixture::SetUp();
        address_opener::reset_for_new_run();
        platform::push_messaging::reset_for_new_run();
    }
    int score() { return game::read(store(), GameScore); }
    int claimed(int page) { return game::read(store(), game::keys::alındı(page)); }
    // The page buttons sit on a panel the menu's FREE MONEY button opens.
    static constexpr const char* links = "Canvas/LinksPanel/";
    void open_links() {
        click("Canvas/MainMenu/Links/FreeCoins");
        frames(1);
    }
};

TEST_F(OutsideLinks, EachSocialPagePaysFiveHundredOnceFiveSecondsAfterItsPress) {
    start({row(GameScore, 100)});
    frames(5);
    open_links();
    click(std::string(links) + "Facebook");
    ASSERT_EQ(address_opener::opened().size(), 1u);
    EXPECT_EQ(address_opener::opened().back(), game::outside::social_pages[0]);
    // 4.9 s and then 0.2 s more put the two checks on either side of the 5 s mark, at 4.9 and 5.1
    // s.
    seconds(4.9f);
    EXPECT_EQ(score(), 100) << "not before 5 s";
    seconds(0.2f);
    EXPECT_EQ(score(), 600);
    EXPECT_EQ(claimed(0), 1);
    EXPECT_TRUE(engine::debug_log::contains("ALINDI1"));

    // The second press still opens the address and only the reward is withheld, so the final count
    // is four: Facebook twice, Instagram and YouTube.
    click(std::string(links) + "Facebook");
    seconds(5.2f);
    EXPECT_EQ(score(), 600) << "a page pays once";

    // Two pages within 5 s: both claims read the page opened last.
    click(std::string(links) + "Instagram");
    seconds(1);
    click(std::string(links) + "YouTube");
    // By now 6.2 s have passed since Instagram and 5.2 s since YouTube, so both claims are due.
    // The first pays page 2 and the second finds it claimed, so 600 grows by 500 once, to 1100.
    seconds(5.2f);
    EXPECT_EQ(score(), 1100);
    EXPECT_EQ(claimed(1), 0) << "the first page of the two stays unclaimed";
    EXPECT_EQ(claimed(2), 1);
    EXPECT_EQ(address_opener::opened().size(), 4u);
}

TEST_F(OutsideLinks, AClaimPendingWhenTheMenuIsLeftIsLost) {
    start({row(GameScore, 0)});
    frames(5);
    open_links();
    click(std::string(links) + "Twitter");
    seconds(2);
    rt_->scenes().load(0);  // the menu again, as a level's exit would bring it back
    // These 6 s alone exceed the 5 s delay, so neither the old claim nor one begun afresh by the
    // load could still be waiting when the score is read.
    seconds(6);
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(claimed(3), 0);
}

TEST_F(OutsideLinks, StoreLinksOpenTheGameAndTheStudioPages) {
    start();
    frames(5);
    open_links();
    click(std::string(links) + "Rate");
    click(std::string(links) + "MoreGames");
    click(std::string(links) + "OtherGame");
    ASSERT_EQ(address_opener::opened().size(), 3u);
    EXPECT_EQ(address_opener::opened()[0], game::outside::game_store_page);
    EXPECT_EQ(address_opener::opened()[1], game::outside::developer_store_page);
    EXPECT_EQ(address_opener::opened()[2], game::outside::more_pages[0]);
    auto* networking = get<game::Networking>("Canvas/MainMenu/Links/Store");
    // Index 0 is the address opened above, 1 is the first past the list and -1 lies before it, so
    // both bounds are tried without going through a button.
    for (int outside : {-1, 1, 8, 100}) networking->Openurl(outside);
    EXPECT_EQ(address_opener::opened().size(), 3u) << "indices past the list open nothing";
}

TEST_F(OutsideLinks, TheCompanyLabelShowsTheStoredNameOnlyOnceFounded) {
    const std::string label = "Canvas/MainMenu/Links/Company";
    start({row(game::keys::CompnayName, std::string("Kaya Lojistik"))});
    frames(2);
    EXPECT_EQ(text(label), "TORVANE GAMES");
    // The name is the same as before and only the founded flag is added, so the changed label can
    // be due to the flag alone.
    start({row(game::keys::CompnayName, std::string("Kaya Lojistik")), row(game::keys::CompnayFounded, 1)});
    frames(2);
    EXPECT_EQ(text(label), "Kaya Lojistik");
    click(label);
    ASSERT_EQ(address_opener::opened().size(), 1u);
    EXPECT_EQ(address_opener::opened().back(), game::outside::studio_website) << "the label opens the studio's site";
}

TEST_F(OutsideLinks, TheFreeCashPanelShowsWhileDueAndItsClaimPaysTheSceneAmount) {
    start({row(GameScore, 10)});
    frames(2);
    EXPECT_FALSE(active("Canvas/FreeCash"));
    get<game::GetFreeCash>("Canvas/MainMenu/Links")->iswached = true;
    frames(1);
    ASSERT_TRUE(active("Canvas/FreeCash"));
    click("Canvas/FreeCash/Claim");
    frames(1);
    EXPECT_FALSE(active("Canvas/FreeCash"));
    EXPECT_EQ(score(), 1010);
    auto* cash = get<game::GetFreeCash>("Canvas/MainMenu/Links");
    cash->odulsayı = 0;
    // The handler is called directly because the panel with its button is hidden again. With the
    // amount at 0 the balance has to stay at 1010.
    cash->GetButton();
    EXPECT_EQ(score(), 1010);
}

TEST_F(OutsideLinks, PushTokensAreLoggedWithoutTheirValueAndMessagesBySender) {
    start();
    frames(2);
    EXPECT_TRUE(engine::debug_log::contains("Received a registration token"));
    platform::push_messaging::send_token("secret-token-4711");
    platform::push_messaging::send_message({"sender-42", "hello"});
    frames(1);
    EXPECT_TRUE(engine::debug_log::contains("Received a new message from: sender-42"));
    for (const auto& line : engine::debug_log::lines())
        EXPECT_EQ(line.text.find("secret-token-4711"), std::string::npos) << line.text;
    rt_->scenes().load(0);
    frames(2);
    // Loading the menu again subscribes anew, so a count of 2 would mean that the first menu's
    // hooks had outlived their scene.
    EXPECT_EQ(platform::push_messaging::subscribers(), 1u) << "the old menu's hooks went with it";
}

TEST(AddressOpener, OnlyWebAndStoreAddressesWithoutControlCharactersAreOpened) {
    struct address_case {
        const char* address;
        bool opened;
    };
    const address_case cases[] = {
        {"https://www.example.com/page?a=1&b=2", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.example", true},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"-e https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf /", false},
        {"https://example.com/\x1b[2J", false},
        {"", false},
        {"example.com", false},
    };
    // There is no fixture here, so the test empties the shared opener and log itself; the checks
    // below count from zero.
    address_opener::reset_for_new_run();
    engine::debug_log::clear();
    std::size_t handed = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(address_opener::open(c.address), c.opened) << c.address;
        handed += c.opened;
    }
    EXPECT_EQ(address_opener::opened().size(), handed);
    EXPECT_TRUE(engine::debug_log::contains("refused to open"));
    // The refused address with a line break must not reach the log raw, or one message would
    // spread over two lines.
    for (const auto& line : engine::debug_log::lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

// The desktop opener runs its program from an argument vector: an address is one argument,
// never a command line.
TEST(AddressOpener, TheDesktopOpenerPassesTheAddressAsOneArgument) {
    const std::string out = ::testing::TempDir() + "/drivesim_opener_" + std::to_string(::getpid());
    const std::string program = out + ".sh";
    {
        std::ofstream f(program);
        // The script writes its argument count and then its first argument, one per line, so an
        // address split on the way would show a count above 1.
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    address_opener::set_desktop_program(program);
    address_opener::set_mode(address_opener::mode::desktop);
    // A shell would run the $( ) part and end the command at the semicolon. The blank is written
    // as %20 because a raw one is refused.
    ASSERT_TRUE(address_opener::open("https://example.com/?q=$(touch%20x);echo"));
    // Mode and program are static too, so both are put back at once; otherwise later tests would
    // start the script.
    address_opener::set_mode(address_opener::mode::log_only);
    address_opener::set_desktop_program("xdg-open");
    std::string said;
    // The script may finish after open has returned, so the file is polled for up to 200 x 10 ms =
    // 2 s. A file that is absent or still empty leaves the string empty and the loop goes on.
    for (int i = 0; i < 200 && said.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream f(out);
        std::getline(f, said, '\0');
    }
    EXPECT_EQ(said, "1\nhttps://example.com/?q=$(touch%20x);echo\n");
    std::filesystem::remove(out);
    std::filesystem::remove(program);
}

}  // namespace
}  // namespace menutest
