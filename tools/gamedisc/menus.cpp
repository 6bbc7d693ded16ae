/*
 * Writes the data of the main menu, the world map, the name keyboard and the career, with the
 * sprite sets and sounds they use. A sprite set is a config file that names a texture and its
 * rectangles, and the picture of that texture is saved beside it under the same name. The parts
 * refer to each other by such names alone: the keyboard to its key file, font and sprites, the
 * pages to their sets and sounds. A name changed in one writer must therefore be changed wherever
 * another one uses it.
 */
#include "tools/gamedisc/menus.hpp"

#include <string>

#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/guipictures.hpp"

namespace {
// Each code ends the name of one title set and of the sprite inside it.
constexpr const char* kLanguages[] = {"en", "ge", "sp", "it", "du", "fr"};
// The closing slash is needed, as writeset joins the set's name straight on.
constexpr const char* kSetPath = "config/SpriteSets/";
// The keys of the name keyboard, small letters then capitals, 7 to a row.
constexpr const char* kKeyList = "config/keyboard/keys_FR.txt";
// Both strings hold the 26 letters in the same order, so a letter has the same position in the
// small line and in the capital one.
constexpr const char* kSmallKeys = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kCapitalKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The texture is given by name only; the caller saves the picture of that name itself, and size
// must be that picture's size.
void writeset(const char* name, const char* texture, int size, const std::vector<tsprite>& sprites)
{
    disc_writespriteset(std::string(kSetPath) + name + ".cfg", texture, size, sprites);
}

// The key list: two lines of UTF-16 (little-endian) characters.
std::string keylist()
{
    std::string bytes;
    for (const char* line : {kSmallKeys, kCapitalKeys}) {
        // The second byte is a constant zero, which is right for ASCII letters only: 'a' becomes
        // 61 00. Appending a braced list keeps that zero, where appending a C string would stop at
        // it.
        for (const char* c = line; *c != 0; c++)
            bytes += {*c, '\0'};
        // The line end is a two-byte character too. With it each line takes 54 bytes, 108 for the
        // file, and no byte order mark comes first.
        bytes += {'\n', '\0'};
    }
    return bytes;
}

// The keyboard page, in the screen's 256 units: the name over the keys, four rows of seven
// letters under it, then the shift key after the last letter, the space and the valid key.
void writekeyboard()
{
    disc_writeraw(kKeyList, keylist());
    // The grid starts at (42, 92) and steps by 25, seven keys to a row. The 26 letters fill three
    // rows and five places of the fourth, so the shift key goes to x = 42 + 5 x 25 = 167, y = 92 +
    // 3 x 25 = 167. Taking positions as left edges, the last letter column, the shift key and the
    // valid key all end at 214 (192 + 22, 167 + 47, 160 + 54). A change of step, row length or
    // letters means working these out again.
    disc_writefield("config/keyboard/keyboard_FR.cfg", {{"FONT_NAME", "KeyboardFont"},
                                                        {"ONSELECT_FONT_NAME", "KeyboardFont"},
                                                        {"ONSELECT_FONT_WIDTH", "18"},
                                                        {"ONSELECT_FONT_HEIGHT", "22"},
                                                        {"TEXT_FIELD_MAXCHAR", "10"},
                                                        {"BUTTON_WIDTH", "22"},
                                                        {"BUTTON_HEIGHT", "22"},
                                                        {"BUTTON_EFFECT_WIDTH", "26"},
                                                        {"BUTTON_EFFECT_HEIGHT", "26"},
                                                        {"BUTTON_EFFECT_IN_DURATION", "0.1"},
                                                        {"BUTTON_EFFECT_OUT_DURATION", "0.1"},
                                                        {"SOUND", "btn_over"},
                                                        {"KEY_LIST_FILE", kKeyList},
                                                        {"BUTTON_SPRITE_UNFOCUSED", "btnKey"},
                                                        {"BUTTON_SPRITE_FOCUSED", "btnKeyOver"},
                                                        {"BUTTON_SPRITE_ACTIVATEDED", "btnKeyDown"},
                                                        {"BUTTON_SPRITE_DISABLED", "btnKey"},
                                                        {"NB_KEY_ON_LINE", "7"},
                                                        {"POS_X", "42"},
                                                        {"POS_Y", "92"},
                                                        {"H_SPACE", "25"},
                                                        {"V_SPACE", "25"},
                                                        {"BUTTON_DELETE_POSX", "200"},
                                                        {"BUTTON_DELETE_POSY", "60"},
                                                        {"BUTTON_DELETE_WIDTH", "22"},
                                                        {"BUTTON_DELETE_HEIGHT", "22"},
                                                        {"BUTTON_MAJ_POSX", "167"},
                                                        {"BUTTON_MAJ_POSY", "167"},
                                                        {"BUTTON_MAJ_WIDTH", "47"},
                                                        {"BUTTON_MAJ_HEIGHT", "22"},
                                                        {"BUTTON_SPACE_POSX", "42"},
                                                        {"BUTTON_SPACE_POSY", "197"},
                                                        {"BUTTON_SPACE_WIDTH", "110"},
                                                        {"BUTTON_SPACE_HEIGHT", "22"},
                                                        {"BUTTON_VALID_POSX", "160"},
                                                        {"BUTTON_VALID_POSY", "197"},
                                                        {"BUTTON_VALID_WIDTH", "54"},
                                                        {"BUTTON_VALID_HEIGHT", "22"},
                                                        {"TEXT_FIELD_POSX", "40"},
                                                        {"TEXT_FIELD_POSY", "60"},
                                                        {"TEXT_FIELD_FONT_WIDTH", "16"},
                                                        {"TEXT_FIELD_FONT_HEIGHT", "20"},
                                                        {"TEXT_FIELD_WIDTH", "150"},
                                                        {"TEXT_FIELD_HEIGHT", "22"}});
}

// One event of the career: its action, id, priority (cutscenes only), name, the rhythm lesson
// it needs and its chapter; no other lesson, show or exam is asked for.
tkeys walkthroughevent(int n, const char* action, int id, int priority, const char* name, int rhythm, int chapter)
{
    // The event's number ends each of its keys, which lets all events share one flat list: event 2
    // has "Action2", "ID2" and so on.
    const std::string k = std::to_string(n);
    tkeys keys = {{"Action" + k, action}, {"ID" + k, std::to_string(id)}};
    // A negative priority leaves the key out altogether, while 0 is a real priority and is
    // written.
    if (priority >= 0)
        keys.push_back({"Priority" + k, std::to_string(priority)});
    keys.insert(keys.end(), {{"EventName" + k, name},
                             {"RythmLes" + k, std::to_string(rhythm)},
                             {"BalanceLes" + k, "0"},
                             {"SpinLess" + k, "0"},
                             {"FinessPoseLes" + k, "0"},
                             {"Show" + k, "0"},
                             {"Chapter" + k, std::to_string(chapter)},
                             {"Exam" + k, "0"}});
    return keys;
}

// The career's events: the first cutscene plays on the map as soon as a new career reaches it;
// once it has played, a gold medal on the first rhythm lesson (the only medal asked for) opens
// the second lesson and the first exam. In chapter 7, after the last show, the park's cutscene
// waits and its unlock box starts the ending, whose final cutscene (30) must be a node to be
// loaded with it. No unlock is rewarded.
void writewalkthrough()
{
    // Must equal the number of events listed below, which are numbered from 1 without gaps.
    tkeys events = {{"EventNumber", "5"}};
    // The last two arguments are the rhythm lesson needed and the chapter. Event 2 thus becomes
    // Action2 = Unlock, ID2 = 1, EventName2 = RythmLesson2, RythmLes2 = 1 and Chapter2 = 1, with
    // no Priority2 because of the -1.
    for (const tkeys& event :
         {walkthroughevent(1, "CutScene", 1, 1, "DanceSchool", 0, 1),
          walkthroughevent(2, "Unlock", 1, -1, "RythmLesson2", 1, 1),
          walkthroughevent(3, "Unlock", 1, -1, "Exam1", 1, 1), walkthroughevent(4, "CutScene", 29, 0, "Park", 0, 7),
          walkthroughevent(5, "CutScene", 30, 0, "Park", 0, 7)})
        events.insert(events.end(), event.begin(), event.end());
    disc_writefield("config/Walkthrough/Walktroughfinal.cfg", events);
    tkeys medals;
    // All 38 levels get a key: "Level1" holds 3, the gold medal, and the other 37 hold 0 for no
    // medal asked.
    for (int level = 1; level <= 38; level++)
        medals.push_back({"Level" + std::to_string(level), level == 1 ? "3" : "0"});
    disc_writefield("config/Walkthrough/WalktroughMedal.cfg", medals);
    // The file is written even with nothing to list, its count of 0 standing for the absence of
    // rewards.
    disc_writefield("config/Walkthrough/UnlockRequirement.cfg", {{"EventNumber", "0"}});
}

void writemainmenu(const tglyphs& glyphs)
{
    // The sound pairs give the name a page asks for, then the sound file: "btn_over", which the
    // keyboard config also uses, plays menu_over, made in writesoundfiles.
    disc_writeminigame("config/Menu", "citation", {"global_GUI", "MenuBacks"},
                       {"ButtonFont", "TitleFont", "MenuFont", "KeyboardFont"},
                       {{"music_menu", "music_menu"}, {"btn_valid", "menu_click"}, {"btn_over", "menu_over"}});
    writeset("MenuBacks", "MenuBacks", kSpriteTexture, g_MenuBackSprites);
    disc_savetxc(pictures_menubacks().picture("MenuBacks"));
    // Six sets, "title_en" to "title_fr", each with a single sprite over the whole texture. All
    // name the same "TitleScreen", so the picture is saved once, after the loop.
    for (const char* language : kLanguages) {
        const std::string name = std::string("title_") + language;
        const std::string sprite = std::string("titleScreen_") + language;
        writeset(name.c_str(), "TitleScreen", kSpriteTexture, {{sprite.c_str(), 0, 0, kSpriteTexture, kSpriteTexture}});
    }
    disc_savetxc(pictures_title(glyphs).picture("TitleScreen"));
    // "KeyboardFont" is the font that the keyboard config names for its keys.
    for (const char* font : {"ButtonFont", "TitleFont", "KeyboardFont"})
        disc_writefont(font, glyphs, kMenuFontCell, kMenuFontHeight);
    writekeyboard();
    writewalkthrough();
}

void writeworldmap()
{
    // The two travel sounds and the music keep their file names here; only "btn_valid" is mapped
    // to a differently named file.
    disc_writeminigame("config/WorldMap", "citation", {"WorldMapView", "WorldMapPlaces"}, {"MenuFont"},
                       {{"music_worldmap", "music_worldmap"},
                        {"mec_worldmap_to_location", "mec_worldmap_to_location"},
                        {"mec_location_to_worldmap", "mec_location_to_worldmap"},
                        {"btn_valid", "menu_click"}});
    // One sprite covers the map's whole texture, so its size follows kMapTexture; the places have
    // a texture and a set of their own.
    writeset("WorldMapView", "WorldMapView", kMapTexture, {{"WorldMapView4:3", 0, 0, kMapTexture, kMapTexture}});
    disc_savetxc(pictures_worldmap().picture("WorldMapView"));
    writeset("WorldMapPlaces", "WorldMapPlaces", kSpriteTexture, g_PlaceSprites);
    disc_savetxc(pictures_places().picture("WorldMapPlaces"));
}

// The cutscenes' sets: the shared GUI, the text box's band and the speaker's tab.
void writecutscenesets(const tglyphs& glyphs)
{
    writeset("global_GUI", "GUISprites", kSpriteTexture, g_GuiSprites);
    disc_savetxc(pictures_gui(glyphs).picture("GUISprites"));
    // Takes its sprites from the GUI texture saved just above, so no second picture is needed.
    // Both names cut out the same band, 256 x 24 pixels from (0, 192); if the band moves in the
    // GUI picture, both rectangles must follow.
    writeset("TextZones", "GUISprites", kSpriteTexture,
             {{"cutsceneTab", 0, 192, 256, 24}, {"BottomZone", 0, 192, 256, 24}});
}

bool writesoundfiles()
{
    const std::vector<int16_t> over = disc_notes({1760.0f}, 0.04f, 5000.0f);
    // Eight notes of 0.3 seconds make a tune of 2.4 seconds.
    const std::vector<int16_t> music =
        disc_notes({392.0f, 493.88f, 587.33f, 783.99f, 587.33f, 493.88f, 440.0f, 392.0f}, 0.3f, 6000.0f);
    // Going to a place plays three rising notes, and going back to the map plays the same three
    // falling.
    const std::vector<int16_t> toPlace = disc_notes({523.25f, 659.25f, 783.99f}, 0.08f, 7000.0f);
    const std::vector<int16_t> toMap = disc_notes({783.99f, 659.25f, 523.25f}, 0.08f, 7000.0f);
    // The chain stops at the first file that cannot be written, so the ones after it are not
    // tried.
    return tools_savesound("sounds_wii/menu_over.snd", over, kSoundRate, false) &&
           tools_savesound("sounds_wii/music_worldmap.snd", music, kSoundRate, true) &&
           tools_savesound("sounds_wii/mec_worldmap_to_location.snd", toPlace, kSoundRate, false) &&
           tools_savesound("sounds_wii/mec_location_to_worldmap.snd", toMap, kSoundRate, false);
}
} // namespace

// Holds the folders of the config and sound paths spelled out above; a writer that uses another
// folder needs it added here and the array's size raised.
const char* const g_MenuFolders[6] = {"config/Menu",     "config/WorldMap",    "config/SpriteSets",
                                      "config/keyboard", "config/Walkthrough", "sounds_wii"};

// The result is that of the sound files alone, as the three writers before them return nothing.
bool menus_write(const tglyphs& glyphs)
{
    writecutscenesets(glyphs);
    writemainmenu(glyphs);
    writeworldmap();
    return writesoundfiles();
}
