/*
 * Checks the controls a toolkit window can hold: what the creation calls record, paint or refuse,
 * how controls are found again by name, and what clicks and typing do to the variables bound to
 * them. The fixture opens one window; tests add controls to it, then read its control array, its
 * 16-bit client bitmap or the bound variables. Input is a script of pointer and key readings
 * consumed by one blocking call of the event loop. Creators take positions in layout units while
 * the array holds pixels, two to a unit, so (10, 20) is recorded as (20, 40).
 */
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;
using creator = std::function<void(zt_twbwindow*)>;

// A window of 150 x 100 layout units at (100, 80): client origin (106, 105), 302 x 202 pixels.
// The skins give a 9 x 20 button and a 14 x 14 checkbox; font 1 has 8 x 12 cells.
class RessourceTest : public ZtGuiTest
{
protected:
    // A fatal assertion in here makes the test framework skip the test body, so the tests use w
    // without checking it again. TearDown still runs in that case.
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        w = zt_winbox_windowcreate("Controls", client(150, 100), nullptr, 0, 100, 80);
        ASSERT_NE(w, nullptr);
        picture = zt_bitmap_create("picture", 20, 10, 16);
    }
    void TearDown() override
    {
        // The picture and the window go in the reverse order of their creation, and before the
        // base fixture that was set up ahead of them.
        zt_bitmap_free(picture);
        zt_winbox_windowkill(w);
        ZtGuiTest::TearDown();
    }
    // One blocking step: its wait presents a frame that reads the pointer arriving with the
    // buttons up, then reads the press.
    int test(readings input)
    {
        // The list must hold at least one reading, because the added one copies the position of
        // input[0]. Callers therefore pass just the press and what follows it.
        input.insert(input.begin(), zt_testmove(input[0].x, input[0].y));
        // The script object has to stay alive until windowtest returns, since the readings are
        // consumed during that call.
        zt_scriptedinput scripted(input);
        int x = -1, y = -1;
        // The coordinates written to x and y are dropped. Tests look at the returned value, which
        // is 0 in the cases below where a control inside the client was used.
        return zt_winbox_windowtest(w, &x, &y);
    }
    // A press at a client point, then the buttons up.
    int click(int x, int y) { return test({zt_testpress(106 + x, 105 + y), zt_testmove(106 + x, 105 + y)}); }
    // The 16-bit word of a client bitmap pixel.
    int clientword(int x, int y) const
    {
        // Copying two bytes reads the word without assuming that the pixel address is aligned for
        // a 16-bit type or may be accessed as one.
        uint16_t v;
        std::memcpy(&v, zt_bitmap_pixeladdress(w->bitmap, x, y), 2);
        return v;
    }
    // Gives a skin pixel in the same form as clientword, so that the two can be compared directly.
    // The crunch call comes first because the address has to be the one that holds after it.
    static int skinword(zt_tbitmap* skin, int x, int y)
    {
        zt_bitmap_crunch(skin, 0);
        uint16_t v;
        std::memcpy(&v, zt_bitmap_pixeladdress(skin, x, y), 2);
        return v;
    }
    zt_twbwindow* w = nullptr;
    zt_tbitmap* picture = nullptr;
    // Controls keep the addresses of these variables, as the binding test shows with ptrlong and
    // ptrchar. They are members, not locals of a creator, so that they are still there when the
    // event loop writes to them.
    int32_t value = 0, red = 1, green = 2, blue = 3, alpha = 255;
    int32_t min = 0, max = 10, position = 0, output = 0;
    char text[16] = "";
};

TEST_F(RessourceTest, TypesAndSizesOfEveryCreator)
{
    // One creation call with the type and pixel size it must record. The position is the same
    // throughout, so it is checked in the loop instead of being listed.
    struct sizecase
    {
        const char* what;
        creator create;
        int type, sizex, sizey;
    };
    // Text takes 8 pixels a character, so "Ok" is 16 wide. A button adds the 9 of its skin and 3
    // more: 9 + 16 + 3 = 28. Inputs add 6 to their characters: 6 * 8 + 6 = 54. Boxes double their
    // size and add 4, so 10 x 5 gives 24 x 14, and -5 gives -10 + 4 = -6, which is raised to 4
    // except for the black box.
    const sizecase cases[] = {
        {"text Ok, whatever the font",
         [](zt_twbwindow* w) { zt_winbox_windowcreatetextressource(w, "c", "Ok", 10, 20, 0); }, 0, 16, 12},
        {"checkbox: the skin's size",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatecheckboxressource(w, "c", "On", 10, 20, 0, 1, &value, 0); }, 1,
         14, 14},
        {"inverted checkbox",
         [this](zt_twbwindow* w) { zt_winbox_windowcreateinvcheckboxressource(w, "c", "On", 10, 20, 4, 0, &value, 0); },
         2, 14, 14},
        {"button Ok",
         [](zt_twbwindow* w) { zt_winbox_windowcreatebuttonressource(w, "c", "Ok", nullptr, 10, 20, 0, 0, 0); }, 3,
         9 + 16 + 3, 20},
        {"button with an empty text: W + 3",
         [](zt_twbwindow* w) { zt_winbox_windowcreatebuttonressource(w, "c", "", nullptr, 10, 20, 0, 0, 0); }, 3, 12,
         20},
        {"button with a picture",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatebuttonressource(w, "c", "", picture, 10, 20, 10, 5, 0); }, 3,
         9 + 20 - 1, 18},
        {"invisible button Ok",
         [](zt_twbwindow* w) {
             // An invisible button has no skin to make room for and adds 6 each way to its
             // content: 16 + 6 = 22 wide and 12 + 6 = 18 high.
             zt_winbox_windowcreateinvisiblebuttonressource(w, "c", "Ok", nullptr, 10, 20, 0, 0, 0);
         },
         4, 22, 18},
        {"invisible button with a picture",
         [this](zt_twbwindow* w) {
             // The size arguments decide here, in layout units: 10 x 5 is 20 x 10 pixels, and the
             // margin of 6 makes 26 x 16.
             zt_winbox_windowcreateinvisiblebuttonressource(w, "c", "", picture, 10, 20, 10, 5, 0);
         },
         4, 26, 16},
        {"integer input of 6",
         [this](zt_twbwindow* w) { zt_winbox_windowcreateintinputressource(w, "c", "", 10, 20, 6, 0, 9, &value, 0); },
         5, 54, 17},
        {"text input of 3",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatecharinputressource(w, "c", "", 10, 20, 3, text, 0); }, 5, 30,
         17},
        {"line of 20", [](zt_twbwindow* w) { zt_winbox_windowcreatelineressource(w, "c", "", 10, 20, 20, 0); }, 6, 40,
         4},
        {"colour swatch",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatecolorressource(w, "c", "", 10, 20, &alpha, &red, &green, &blue, 0);
         },
         7, 30, 16},
        {"box", [](zt_twbwindow* w) { zt_winbox_windowcreateboxressource(w, "c", "", 10, 20, 10, 5, 0); }, 8, 24, 14},
        {"box of -5: at least 4",
         [](zt_twbwindow* w) { zt_winbox_windowcreateboxressource(w, "c", "", 10, 20, -5, -5, 0); }, 8, 4, 4},
        {"black box of -5: no minimum",
         [](zt_twbwindow* w) { zt_winbox_windowcreateblackboxressource(w, "c", "", 10, 20, -5, -5, 0); }, 9, -6, -6},
        {"white box", [](zt_twbwindow* w) { zt_winbox_windowcreatewhiteboxressource(w, "c", "", 10, 20, 10, 5, 0); },
         10, 24, 14},
        {"group box of -5",
         [](zt_twbwindow* w) { zt_winbox_windowcreategroupboxressource(w, "c", "", 10, 20, -5, -5, 0); }, 11, 4, 4},
        {"horizontal scroller",
         [this](zt_twbwindow* w) {
             // The two scrollers expect the same pair of numbers exchanged, 168 x 22 here and 22 x
             // 168 for the vertical one. The range does not enter into it.
             zt_winbox_windowcreatehscrollerressource(w, "c", "", 10, 20, &min, &max, 3, &output, &position, 0);
         },
         12, 168, 22},
        {"vertical scroller",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatevscrollerressource(w, "c", "", 10, 20, &min, &max, 3, &output, &position, 0);
         },
         13, 22, 168},
        {"simple button of -5",
         [](zt_twbwindow* w) { zt_winbox_windowcreatesimplebuttonressource(w, "c", "", 10, 20, -5, -5, 0); }, 14, 4, 4},
        {"password input of 4",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatecharpasswordinputressource(w, "c", "", 10, 20, 4, text, 0); },
         15, 38, 17},
    };
    // The controls pile up in one window, so the running count is also the place of the newest
    // one: after the third creation it is ressource[2].
    int count = 0;
    for (const sizecase& c : cases) {
        c.create(w);
        // This has to be fatal, because a creation that added nothing would leave the next line
        // indexing past the last control.
        ASSERT_EQ(w->nbressource, ++count) << c.what;
        const zt_twbressource& r = w->ressource[count - 1];
        EXPECT_EQ(r.type, c.type) << c.what;
        EXPECT_EQ(r.event, 0) << c.what;
        EXPECT_EQ(r.posx, 20) << c.what;
        EXPECT_EQ(r.posy, 40) << c.what;
        EXPECT_EQ(r.sizex, c.sizex) << c.what;
        EXPECT_EQ(r.sizey, c.sizey) << c.what;
    }
}

TEST_F(RessourceTest, InputsDifferByTheirBinding)
{
    // The two calls differ in that the integer input takes a range before its variable, while the
    // text input has none and derives its maximum from the buffer length: 6 - 2 = 4, with a
    // minimum of 0.
    zt_winbox_windowcreateintinputressource(w, "int", "", 0, 0, 6, -5, 50, &value, 7);
    zt_winbox_windowcreatecharinputressource(w, "text", "", 0, 0, 6, text, 0);
    // Both references are taken after the second creation, so that no change to the array comes
    // between taking and reading them.
    const zt_twbressource &number = w->ressource[0], &chars = w->ressource[1];
    EXPECT_EQ(number.ptrlong, &value);
    EXPECT_EQ(number.ptrchar, nullptr);
    EXPECT_EQ(number.min, -5);
    EXPECT_EQ(number.max, 50);
    EXPECT_EQ(number.shortcut, 7);
    EXPECT_EQ(chars.ptrlong, nullptr);
    EXPECT_EQ(chars.ptrchar, text);
    EXPECT_EQ(chars.min, 0);
    EXPECT_EQ(chars.max, 4) << "nbchar - 2 characters";
}

TEST_F(RessourceTest, FailedConditionsCreateNothing)
{
    // A call that must leave the window as it was. No result is listed, since the expectation is
    // the same for the whole table.
    struct failcase
    {
        const char* what;
        creator create;
    };
    // Each entry breaks one condition. The limits sit right at the edge: a text input needs more
    // than 2 characters, because 2 are set aside and nothing could be typed, while an integer
    // input needs at least 1. An empty text is refused for the invisible button but accepted for
    // the visible one, which the size table creates 12 pixels wide.
    const failcase cases[] = {
        {"button without text pointer or picture",
         [](zt_twbwindow* w) { zt_winbox_windowcreatebuttonressource(w, "c", nullptr, nullptr, 0, 0, 0, 0, 0); }},
        {"invisible button with an empty text",
         [](zt_twbwindow* w) { zt_winbox_windowcreateinvisiblebuttonressource(w, "c", "", nullptr, 0, 0, 0, 0, 0); }},
        {"invisible button without text",
         [](zt_twbwindow* w) {
             zt_winbox_windowcreateinvisiblebuttonressource(w, "c", nullptr, nullptr, 0, 0, 0, 0, 0);
         }},
        {"checkbox without value",
         [](zt_twbwindow* w) { zt_winbox_windowcreatecheckboxressource(w, "c", "", 0, 0, 1, 0, nullptr, 0); }},
        {"inverted checkbox without value",
         [](zt_twbwindow* w) { zt_winbox_windowcreateinvcheckboxressource(w, "c", "", 0, 0, 1, 0, nullptr, 0); }},
        {"integer input of 0",
         [this](zt_twbwindow* w) { zt_winbox_windowcreateintinputressource(w, "c", "", 0, 0, 0, 0, 9, &value, 0); }},
        {"integer input of -1",
         [this](zt_twbwindow* w) { zt_winbox_windowcreateintinputressource(w, "c", "", 0, 0, -1, 0, 9, &value, 0); }},
        {"integer input without value",
         [](zt_twbwindow* w) { zt_winbox_windowcreateintinputressource(w, "c", "", 0, 0, 4, 0, 9, nullptr, 0); }},
        {"text input of 2",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatecharinputressource(w, "c", "", 0, 0, 2, text, 0); }},
        {"text input without buffer",
         [](zt_twbwindow* w) { zt_winbox_windowcreatecharinputressource(w, "c", "", 0, 0, 8, nullptr, 0); }},
        {"password input of 2",
         [this](zt_twbwindow* w) { zt_winbox_windowcreatecharpasswordinputressource(w, "c", "", 0, 0, 2, text, 0); }},
        {"password input without buffer",
         [](zt_twbwindow* w) { zt_winbox_windowcreatecharpasswordinputressource(w, "c", "", 0, 0, 8, nullptr, 0); }},
        {"line of 0", [](zt_twbwindow* w) { zt_winbox_windowcreatelineressource(w, "c", "", 0, 0, 0, 0); }},
        {"swatch without red",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatecolorressource(w, "c", "", 0, 0, &alpha, nullptr, &green, &blue, 0);
         }},
        {"swatch without alpha",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatecolorressource(w, "c", "", 0, 0, nullptr, &red, &green, &blue, 0);
         }},
        {"horizontal scroller without position",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatehscrollerressource(w, "c", "", 0, 0, &min, &max, 1, &output, nullptr, 0);
         }},
        {"vertical scroller without minimum",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreatevscrollerressource(w, "c", "", 0, 0, nullptr, &max, 1, &output, &position, 0);
         }},
    };
    // The explicit length matters, because the pixels contain zero bytes that would end a plain
    // string copy. At 2 bytes a pixel, the 302 x 202 client gives 122008 bytes.
    const std::string before = std::string(reinterpret_cast<const char*>(zt_bitmap_pixeladdress(w->bitmap, 0, 0)),
                                           zt_bitmap_getsizex(w->bitmap) * zt_bitmap_getsizey(w->bitmap) * 2);
    for (const failcase& c : cases) {
        c.create(w);
        // The second call repeats the creation without a window, so a creator has to cope with
        // both conditions failing together.
        c.create(nullptr);
        EXPECT_EQ(w->nbressource, 0) << c.what;
        // The array must not even be allocated. As nothing is ever added, the cases can share one
        // window, and a single comparison of the pixels after the loop covers them together.
        EXPECT_EQ(w->ressource, nullptr) << c.what;
    }
    EXPECT_EQ(std::memcmp(before.data(), zt_bitmap_pixeladdress(w->bitmap, 0, 0), before.size()), 0)
        << "nothing painted";
    // The text and box creators have no entry in the table, as no argument of theirs is made to
    // fail there. Here their other arguments are valid and the window alone is missing; the calls
    // pass by returning.
    zt_winbox_windowcreatetextressource(nullptr, "c", "Ok", 0, 0, 0);
    zt_winbox_windowcreateboxressource(nullptr, "c", "", 0, 0, 1, 1, 0);
}

TEST_F(RessourceTest, QueriesFindTheFirstControlOfAName)
{
    // The two names are equal when case is ignored, so each lookup could match either control. The
    // expected numbers are those of the first; the second would give 60, 80, 24 and 14.
    zt_winbox_windowcreatetextressource(w, "Ok", "Ok", 10, 20, 0);
    zt_winbox_windowcreateboxressource(w, "OK", "", 30, 40, 10, 5, 0);
    EXPECT_EQ(zt_winbox_windowgetposxressource(w, "ok"), 20);
    EXPECT_EQ(zt_winbox_windowgetposyressource(w, "OK"), 40);
    EXPECT_EQ(zt_winbox_windowgetsizexressource(w, "oK"), 16);
    EXPECT_EQ(zt_winbox_windowgetsizeyressource(w, "Ok"), 12);
    // The real position is on the screen: the control's pixels, plus the window's position, plus
    // its frame of 6 at the left and 25 at the top, hence 126 and 145.
    EXPECT_EQ(zt_winbox_windowgetrealposxressource(w, "Ok"), 20 + 100 + 6);
    EXPECT_EQ(zt_winbox_windowgetrealposyressource(w, "Ok"), 40 + 80 + 25);
    // An unknown name and a missing window both answer 0, which a caller can't tell from a control
    // that really lies at 0.
    EXPECT_EQ(zt_winbox_windowgetposxressource(w, "Cancel"), 0);
    EXPECT_EQ(zt_winbox_windowgetsizexressource(nullptr, "Ok"), 0);
    EXPECT_EQ(zt_winbox_windowtestressource(nullptr, "Ok"), 0);

    // A name past 511 characters is kept cut, and found only by its cut form.
    const std::string longname(600, 'n');
    // The position is 7 and not 0 so that a control that is found, answering 14, differs from one
    // that isn't. The full name of 600 characters fails because the lookup compares it uncut with
    // the 511 that were kept.
    zt_winbox_windowcreateboxressource(w, longname.c_str(), "", 7, 0, 1, 1, 0);
    EXPECT_EQ(zt_winbox_windowgetposxressource(w, longname.c_str()), 0);
    EXPECT_EQ(zt_winbox_windowgetposxressource(w, longname.substr(0, 511).c_str()), 14);
}

TEST_F(RessourceTest, AClickRaisesTheEventOnceUntilTested)
{
    // In pixels this button covers 20 to 47 across and 20 to 39 down, so the click at (30, 30) is
    // inside it and well left of the second button, which starts at 120.
    zt_winbox_windowcreatebuttonressource(w, "Ok", "Ok", nullptr, 10, 10, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Cancel", "Cancel", nullptr, 60, 10, 0, 0, 0);
    EXPECT_EQ(click(30, 30), 0);
    // The button that was not hit is asked first, which also shows that asking about one control
    // leaves the event of another in place.
    EXPECT_EQ(zt_winbox_windowtestressource(w, "Cancel"), 0);
    EXPECT_EQ(zt_winbox_windowtestressource(w, "ok"), 1);
    EXPECT_EQ(zt_winbox_windowtestressource(w, "Ok"), 0) << "cleared by the first test";
    EXPECT_EQ(zt_winbox_windowtestressource(w, "Nothing"), 0);
}

TEST_F(RessourceTest, TheEventLoopEditsBoundValues)
{
    // The value 5 has bits 4 and 1 set. The control is bound to bit 4 through its mask, so a click
    // takes 5 to 1: bit 4 goes and bit 1 must survive.
    value = 5;
    zt_winbox_windowcreatecheckboxressource(w, "bit", "", 10, 10, 4, 0, &value, 0);
    EXPECT_EQ(click(24, 24), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(zt_winbox_windowtestressource(w, "bit"), 1);

    // Output starts away from the position, so finding 9 in it proves that it was written. From 8,
    // a page of 3 would reach 11; the result stops at 9, one below the maximum of 10.
    position = 8, output = 0;
    zt_winbox_windowcreatehscrollerressource(w, "scroll", "", 10, 50, &min, &max, 3, &output, &position, 0);
    EXPECT_EQ(click(20 + 130, 100 + 10), 0);
    EXPECT_EQ(position, 9) << "page up, kept below the maximum";
    EXPECT_EQ(output, 9);
}

TEST_F(RessourceTest, InputsStoreWhatWasTyped)
{
    struct inputcase
    {
        const char* what;
        creator create;
        const char* typed;
        const char* stored;
    };
    // This is larger than the 5 characters announced to the inputs, so that there are bytes behind
    // their part to watch.
    char buffer[8];
    const inputcase cases[] = {
        {"integer clamped to its maximum",
         [this](zt_twbwindow* w) {
             zt_winbox_windowcreateintinputressource(w, "in", "", 10, 10, 6, 0, 100, &value, 0);
         },
         "250", "100"},
        {"text of at most nbchar - 2 characters",
         [&buffer](zt_twbwindow* w) { zt_winbox_windowcreatecharinputressource(w, "in", "", 10, 10, 5, buffer, 0); },
         "abcdefgh", "abc"},
        {"password the same",
         [&buffer](zt_twbwindow* w) {
             zt_winbox_windowcreatecharpasswordinputressource(w, "in", "", 10, 10, 5, buffer, 0);
         },
         "secret", "sec"},
    };
    for (const inputcase& c : cases) {
        value = 0;
        // The literal is eight bytes with its closing zero: four zeros, three marker bytes and
        // that zero. An input of 5 may store 3 characters and a terminator, which fills bytes 0 to
        // 3 and leaves the markers from byte 4 on.
        std::memcpy(buffer, "\0\0\0\0\xEE\xEE\xEE", 8);
        c.create(w);
        // The press falls 2 pixels inside the input's corner at (20, 20) and starts the typing.
        // The keys follow as one reading each, and the carriage return, 13, ends it.
        readings typing = {zt_testpress(106 + 22, 105 + 22)};
        for (const char* k = c.typed; *k != 0; k++)
            typing.push_back(zt_testkey(*k));
        typing.push_back(zt_testkey(13));
        EXPECT_EQ(test(typing), 0) << c.what;
        // The binding tells which result to check: an integer input has ptrlong set, a text or
        // password input has it null and wrote to the buffer.
        if (w->ressource[w->nbressource - 1].ptrlong != nullptr)
            EXPECT_EQ(value, std::stoi(c.stored)) << c.what;
        else {
            EXPECT_STREQ(buffer, c.stored) << c.what;
            EXPECT_EQ(std::memcmp(buffer + 4, "\xEE\xEE\xEE", 3), 0) << c.what << ": nothing past the buffer";
        }
        // Dropping the count removes the control from the window's view, so the next case puts its
        // input at the same place with no older one there to take the press.
        w->nbressource = 0;
    }
}

TEST_F(RessourceTest, StaticLooksArePaintedIntoTheClientBitmap)
{
    // Five grey levels in 16-bit pixels. A raised edge has light at the top left and dark at the
    // bottom right; a sunken one has them the other way round.
    const int black = 0x0000, dark = 0x4208, grey = 0x8410, light = 0xC618, white = 0xFFFF;
    // One pixel to check, with x and y counted from the control's corner. A null creator means
    // that the entry looks at the control made by the nearest entry above, so the order of the
    // table matters.
    struct paintcase
    {
        const char* what;
        creator create;
        int x, y, word;
    };
    // Each control at (10, 10), pixels (20, 20) of the client; boxes of 10 x 5 are 24 x 14.
    const paintcase cases[] = {
        {"white box: outer top",
         [](zt_twbwindow* w) { zt_winbox_windowcreatewhiteboxressource(w, "", "", 10, 10, 10, 5, 0); }, 5, 0, dark},
        {"white box: outer left", nullptr, 0, 5, dark},
        {"white box: top-right corner", nullptr, 23, 0, grey},
        {"white box: bottom-left corner", nullptr, 0, 13, grey},
        {"white box: outer bottom", nullptr, 5, 13, light},
        {"white box: outer right", nullptr, 23, 5, light},
        {"white box: inner", nullptr, 1, 1, grey},
        {"white box: inner bottom right", nullptr, 22, 12, grey},
        {"white box: field", nullptr, 2, 2, white},
        {"white box: field end", nullptr, 21, 11, white},
        {"black box: field",
         [](zt_twbwindow* w) { zt_winbox_windowcreateblackboxressource(w, "", "", 10, 10, 10, 5, 0); }, 5, 5, black},
        {"simple button: top raised",
         [](zt_twbwindow* w) { zt_winbox_windowcreatesimplebuttonressource(w, "", "", 10, 10, 10, 5, 0); }, 5, 0,
         light},
        {"simple button: right", nullptr, 23, 5, dark},
        {"simple button: corner", nullptr, 23, 0, grey},
        {"group box: outer top",
         [](zt_twbwindow* w) { zt_winbox_windowcreategroupboxressource(w, "", "", 10, 10, 10, 5, 0); }, 5, 0, dark},
        {"group box: inner top", nullptr, 5, 1, light},
        {"group box: inner right", nullptr, 22, 5, dark},
        {"group box: outer bottom", nullptr, 5, 13, light},
        {"group box: inner corner", nullptr, 22, 1, grey},
        {"group box: inner bottom-left corner", nullptr, 1, 12, grey},
        {"line: upper", [](zt_twbwindow* w) { zt_winbox_windowcreatelineressource(w, "", "", 10, 10, 10, 0); }, 19, 1,
         dark},
        {"line: lower", nullptr, 19, 2, light},
    };
    // A fresh window for each new control keeps the pixels of the one before out of the reading,
    // as they share the same place. The new window is stored in w, so the next round or TearDown
    // releases it.
    for (const paintcase& c : cases) {
        if (c.create) {
            zt_winbox_windowkill(w);
            w = zt_winbox_windowcreate("Controls", client(150, 100), nullptr, 0, 100, 80);
            c.create(w);
        }
        EXPECT_EQ(clientword(20 + c.x, 20 + c.y), c.word) << c.what;
    }
}

TEST_F(RessourceTest, ButtonsStretchTheirSkin)
{
    // "Ok" is 28 wide: columns 0-3 of the skin, its column 4 over 20 columns, then columns 5-8.
    zt_winbox_windowcreatebuttonressource(w, "Ok", "Ok", nullptr, 10, 10, 0, 0, 0);
    zt_tbitmap* skin = ptr_twinbox.button;
    // These rows are expected to show bare skin over the full width, which would not hold where
    // the label is drawn.
    for (int row : {0, 18, 19}) {
        EXPECT_EQ(clientword(20 + 0, 20 + row), skinword(skin, 0, row)) << row;
        EXPECT_EQ(clientword(20 + 3, 20 + row), skinword(skin, 3, row)) << row;
        for (int x = 4; x < 24; x++)
            EXPECT_EQ(clientword(20 + x, 20 + row), skinword(skin, 4, row)) << x << " " << row;
        EXPECT_EQ(clientword(20 + 24, 20 + row), skinword(skin, 5, row)) << row;
        EXPECT_EQ(clientword(20 + 27, 20 + row), skinword(skin, 8, row)) << row;
    }
}

// Labels are white over a black shadow one pixel down and right, inside 8 x length + 1 by 13.
TEST_F(RessourceTest, LabelsAreEmbossed)
{
    const int wide = zt_bitmap_getsizex(w->bitmap), high = zt_bitmap_getsizey(w->bitmap);
    std::vector<int> before;
    // The whole client is recorded row by row, so pixel (x, y) is found again at y * wide + x.
    for (int y = 0; y < high; y++)
        for (int x = 0; x < wide; x++)
            before.push_back(clientword(x, y));
    zt_winbox_windowcreatetextressource(w, "label", "Ok", 10, 10, 0);
    int white = 0, black = 0;
    for (int y = 0; y < high; y++)
        for (int x = 0; x < wide; x++) {
            // For "Ok" the area is 8 * 2 + 1 = 17 wide and 12 + 1 = 13 high; the extra pixel each
            // way is for the shadow.
            const bool inside = x >= 20 && x < 20 + 17 && y >= 20 && y < 20 + 13;
            const int word = clientword(x, y);
            if (!inside) {
                EXPECT_EQ(word, before[y * wide + x]) << x << " " << y;
            }
            // Counting avoids tying the test to the shapes of the letters: some white and some
            // black have to appear inside, wherever they are.
            white += inside && word == 0xFFFF;
            black += inside && word == 0x0000;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

TEST_F(RessourceTest, AWidePictureIsDrawnFromASmoothedCopy)
{
    zt_bitmap_drawbox(picture, 0, 0, 20, 10, 255, 0, 255, 0, 0, 255, 255, 255, 255);
    // This is the first pixel right of a picture 20 wide drawn at 20. It is read before the
    // creation and again afterwards, to show that the drawing stops there.
    const int beside = clientword(20 + 20, 20 + 5);
    zt_winbox_windowcreateinvisiblebuttonressource(w, "pic", "", picture, 10, 10, 5, 5, 0);
    // 5 layout units are 10 pixels, and the margin of 6 makes 16, so the control is narrower than
    // the picture it shows.
    EXPECT_EQ(w->ressource[0].sizex, 16);
    // Drawn whole, 20 pixels wide, not scaled to 16; smoothing and blending may lose a step.
    for (int x : {0, 10, 19}) {
        const int word = clientword(20 + x, 20 + 5);
        // In a 5-6-5 pixel this mask covers red and blue, which must be exactly 0. Green is the 6
        // bits between them, at most 63, and may fall to 60.
        EXPECT_EQ(word & 0xF81F, 0) << x;
        EXPECT_GE((word >> 5) & 0x3F, 60) << x;
    }
    EXPECT_EQ(clientword(20 + 20, 20 + 5), beside);
    EXPECT_EQ(zt_bitmap_getbitpixel(picture), 16) << "the caller's picture is left as it is";
}

TEST_F(RessourceTest, ScriptBindingsReadTheirArgumentsInOrder)
{
    // The functions have to be installed before run can look them up by name.
    zt_winbox_ginstall(nullptr);
    auto run = [](const char* name) {
        return zt_plugin_callbackrunintfunction(zt_plugin_callbackgetnamedfunction(name));
    };
    zt_plugin_callbacksetvoidparameter(0, w);
    zt_plugin_callbacksetvoidparameter(1, const_cast<char*>("Flag"));
    zt_plugin_callbacksetvoidparameter(2, const_cast<char*>("Flag"));
    // The four numbers are x, y, mask and comparison value, in slots 3 to 6. They all differ, so
    // two arguments read in the wrong order would show up in the checks on mask and comp.
    const int ints[] = {10, 20, 6, 3};
    for (int i = 0; i < 4; i++)
        zt_plugin_callbacksetintparameter(3 + i, ints[i]);
    zt_plugin_callbacksetvoidparameter(7, &value);
    zt_plugin_callbacksetintparameter(8, 9);
    EXPECT_EQ(run("zt_winbox_windowcreatecheckboxressource"), 0);
    ASSERT_EQ(w->nbressource, 1);
    const zt_twbressource& r = w->ressource[0];
    EXPECT_EQ(r.type, zt_wbressource_checkbox);
    EXPECT_EQ(r.mask, 6u);
    EXPECT_EQ(r.comp, 3);
    EXPECT_EQ(r.ptrlong, &value);
    EXPECT_EQ(r.shortcut, 9);
    // Slot 0 still holds the window from the first call, so replacing the name is enough for the
    // two lookups that follow.
    zt_plugin_callbacksetvoidparameter(1, const_cast<char*>("flag"));
    EXPECT_EQ(run("zt_winbox_windowgetrealposyressource"), 40 + 80 + 25);
    // Setting the event by hand replaces a click; the binding must report it and clear it, as the
    // direct call does.
    w->ressource[0].event = 1;
    EXPECT_EQ(run("zt_winbox_windowtestressource"), 1);
    EXPECT_EQ(w->ressource[0].event, 0);
}
} // namespace
