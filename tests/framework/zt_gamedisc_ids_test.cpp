// Every sprite, sound and text ID that the front end's and the career's screens name in their
// sources is on the game's sample disc: in a sprite set, in a sound list or in the game's text
// table. The sources are scanned for the literals given to the lookups (a call's argument, a
// member set to it, a table's cell or a field of a table's row, by the names in kRules; a table
// of ID bases names the first ID built on each), and for the IDs that the sources build from a
// literal and a number or a language (kBuilt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/zt_localizer.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFUtils.hpp"
#include "tests/framework/zt_gamedisctest.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

enum tkind
{
    KIND_SPRITE,
    KIND_SOUND,
    KIND_TEXT
};

// A call's argument, a table's cell (place: the argument or field from 0; -1 any), or a member
// set to the literal (place 0). Names are matched whole, or as a part of a table's name where
// the rule's name ends with '*'; the first rule that matches counts. The ID is the literal
// followed by the rule's suffix.
struct trule
{
    const char* name;
    int place;
    tkind kind;
    const char* suffix = "";
};

constexpr trule kRules[] = {
    // Sprites: the pictures, widgets' looks, backgrounds and cursors.
    {"SetSprite", 0, KIND_SPRITE},
    {"GetSprite", 0, KIND_SPRITE},
    {"SetStateSprite", 1, KIND_SPRITE},
    {"SetBackground", 1, KIND_SPRITE},
    {"AddImage", 2, KIND_SPRITE},
    {"NewImage", 1, KIND_SPRITE},
    {"newimage", 2, KIND_SPRITE},
    {"AddFlashingSprite", 0, KIND_SPRITE},
    {"SetupFace", 1, KIND_SPRITE},
    {"InitGraphic", -1, KIND_SPRITE},
    {"GetLqdSizeFromSprite", 0, KIND_SPRITE},
    {"HSCountDown", -1, KIND_SPRITE},
    {"mSpriteName", 0, KIND_SPRITE},
    {"mUnfocusedSpriteName", 0, KIND_SPRITE},
    {"mFocusedSpriteName", 0, KIND_SPRITE},
    {"mActivatedSpriteName", 0, KIND_SPRITE},
    {"mDisabledSpriteName", 0, KIND_SPRITE},
    {"mBackgroundSprite", 0, KIND_SPRITE},
    {"mBGName", 0, KIND_SPRITE},
    {"kSuccessMark", 0, KIND_SPRITE},
    {"kFailMark", 0, KIND_SPRITE},
    {"mark", 0, KIND_SPRITE},
    {"Sprites*", -1, KIND_SPRITE},
    {"sprites*", -1, KIND_SPRITE},
    {"SPRITE*", -1, KIND_SPRITE},
    {"BACKGROUND*", -1, KIND_SPRITE},
    {"ICONNAME*", -1, KIND_SPRITE},
    {"kKinds", 1, KIND_SPRITE},
    // Sounds.
    {"PlaySound", 0, KIND_SOUND},
    {"PlaySoundOnce", 0, KIND_SOUND},
    {"SetSoundPaused", 0, KIND_SOUND},
    {"StopSound", 0, KIND_SOUND},
    {"mClickedSoundName", 0, KIND_SOUND},
    {"kMusic", 0, KIND_SOUND},
    // Texts: lookups, labels, buttons, titles and prompts, and the tables of text IDs.
    {"GetUnicodeFromID", 0, KIND_TEXT},
    {"SetTextFromID", 0, KIND_TEXT},
    {"UpdateText", 0, KIND_TEXT},
    {"AddTextId", 1, KIND_TEXT},
    {"AppendText", 1, KIND_TEXT},
    {"TextOf", 0, KIND_TEXT},
    {"ChangeButtonText", 0, KIND_TEXT},
    {"ChangeBButtonText", 0, KIND_TEXT},
    {"SetBPromptText", 0, KIND_TEXT},
    {"NewBPrompt", 1, KIND_TEXT},
    {"AddBButtonHint", 1, KIND_TEXT},
    {"AddTitle", 2, KIND_TEXT},
    {"LabelDesc", 1, KIND_TEXT},
    {"ButtonDesc", 1, KIND_TEXT},
    {"TextButtonDesc", 1, KIND_TEXT},
    {"buttondesc", 1, KIND_TEXT},
    {"textdesc", 1, KIND_TEXT},
    {"newlabel", 2, KIND_TEXT},
    {"NewLabel", 2, KIND_TEXT},
    {"NewNameLabel", 1, KIND_TEXT},
    {"NewMenuButton", 1, KIND_TEXT},
    {"AddCitationLabel", 1, KIND_TEXT},
    {"CreatePauseButton", 2, KIND_TEXT},
    {"AddDebriefingButton", 2, KIND_TEXT},
    {"mTextID", 0, KIND_TEXT},
    // The book's pages: a story's or a pioneer's base, then the page number from 1.
    {"BOOKLOCALE*", -1, KIND_TEXT, "1"},
    {"LOCAL*", -1, KIND_TEXT},
    {"TEXTID*", -1, KIND_TEXT},
    {"TYPEID*", -1, KIND_TEXT},
    {"LOCATIONID*", -1, KIND_TEXT},
    {"MESSAGE*", -1, KIND_TEXT},
    {"TS_*", -1, KIND_TEXT},
    {"FAMOUSNAME*", -1, KIND_TEXT},
    {"Texts*", -1, KIND_TEXT},
    {"TextIds*", -1, KIND_TEXT},
    {"ids", -1, KIND_TEXT},
    {"PoseNames", 1, KIND_TEXT},
    {"kKinds", 0, KIND_TEXT},
    {"buttons", 1, KIND_TEXT},
};

// IDs built from a literal and what follows it: the endings the game builds them with.
struct tbuilt
{
    const char* prefix;
    std::vector<const char*> endings;
};

const tbuilt kBuilt[] = {
    // The dancer of an exam's puzzle by chapter, which the exams cap at 6.
    {"EXPUZCH", {"1", "2", "3", "4", "5", "6"}},
    // The title picture by the console's language, on a disc whose titles are not localized.
    {"titleScreen_", {"en", "ge", "sp", "it", "du", "fr"}},
};

// What the sources name only as defaults that every user replaces: the text boxes' background
// of the page generator.
const std::set<std::string> kDefaults = {"SelectionMenu_4:3"};

// Calls that only convert their argument: a literal given to them is given to the call around.
const std::set<std::string> kConversions = {"zt_string", "string", ""};

// One ID the sources name: its kind, the ID and the file that names it.
struct tnamed
{
    tkind kind;
    std::string id;
    std::string file;
};

// A call, table or braces as the scan passes them: the name, whether they are a table or a row
// of one, and the place of the next argument or field.
struct tframe
{
    char open;
    std::string name;
    bool table = false;
    int place = 0;
};

bool isnamechar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The name that ends at end (blanks before end skipped), its scope and member parts dropped.
std::string namebefore(const std::string& s, size_t end)
{
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        end--;
    size_t start = end;
    while (start > 0 && isnamechar(s[start - 1]))
        start--;
    return s.substr(start, end - start);
}

// The name set by the '=' at the position: the name before it, or before its brackets
// ("name[...] =").
std::string setname(const std::string& s, size_t sign)
{
    size_t end = sign;
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        end--;
    while (end > 0 && s[end - 1] == ']') {
        end = s.rfind('[', end - 1);
        if (end == std::string::npos)
            return "";
        while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
            end--;
    }
    return namebefore(s, end);
}

// The name of a table "name[...] = {"; empty when the brace does not follow an '='.
std::string tablename(const std::string& s, size_t brace)
{
    size_t end = brace;
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        end--;
    return end > 0 && s[end - 1] == '=' ? setname(s, end - 1) : "";
}

// Whether the '=' at the position sets a value (not "==", "<=", "+=" and the like).
bool setsvalue(const std::string& s, size_t at)
{
    return s[at] == '=' && at > 0 && std::string("=!<>+-*/%|&^").find(s[at - 1]) == std::string::npos &&
           (at + 1 >= s.size() || s[at + 1] != '=');
}

// Where the statement's '=' stands before the choices of a conditional that ends at end: back
// over its condition and other choices, within the statement; npos when there is none.
size_t choiceassignment(const std::string& s, size_t end)
{
    int depth = 0;
    for (size_t at = end; at-- > 0;) {
        const char c = s[at];
        if (c == '"') {
            at = s.rfind('"', at - 1);
            if (at == std::string::npos)
                return at;
        } else if (c == ')' || c == ']') {
            depth++;
        } else if (c == '(' || c == '[') {
            if (depth-- == 0)
                return std::string::npos;
        } else if (c == ';' || c == '{' || c == '}' || (c == ',' && depth == 0)) {
            return std::string::npos;
        } else if (depth == 0 && setsvalue(s, at)) {
            return at;
        }
    }
    return std::string::npos;
}

// The member a literal is set to ("name = literal", or one of the choices of "name = c ? a : b");
// empty when it is not set.
std::string assigned(const std::string& s, size_t literal)
{
    size_t at = literal;
    while (at > 0 && std::isspace(static_cast<unsigned char>(s[at - 1])))
        at--;
    if (at == 0)
        return "";
    const char before = s[at - 1];
    const bool choice = before == '?' || (before == ':' && (at < 2 || s[at - 2] != ':'));
    const size_t sign = choice ? choiceassignment(s, at - 1) : at - 1;
    if (sign == std::string::npos || !setsvalue(s, sign))
        return "";
    return setname(s, sign);
}

bool matches(const trule& rule, const std::string& name, int place)
{
    if (rule.place != -1 && rule.place != place)
        return false;
    const std::string pattern = rule.name;
    if (pattern.back() == '*')
        return name.find(pattern.substr(0, pattern.size() - 1)) != std::string::npos;
    return name == pattern;
}

// The rule for the literal given to the name at the place; null for a literal that is no ID.
const trule* ruleof(const std::string& name, int place)
{
    for (const trule& rule : kRules)
        if (matches(rule, name, place))
            return &rule;
    return nullptr;
}

// Whether what follows a literal's end joins more to it (a '+', not "++" nor "+=").
bool joined(const std::string& s, size_t after)
{
    while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after])))
        after++;
    return after + 1 < s.size() && s[after] == '+' && s[after + 1] != '+' && s[after + 1] != '=';
}

// The literal that starts at the quote, its end given back; escapes are kept as written.
std::string literalat(const std::string& s, size_t quote, size_t* end)
{
    size_t i = quote + 1;
    while (i < s.size() && s[i] != '"')
        i += s[i] == '\\' ? 2 : 1;
    *end = i;
    return s.substr(quote + 1, i - quote - 1);
}

// The source without its comments, literals kept.
std::string withoutcomments(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            i = i == std::string::npos ? s.size() : i;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i);
            i = end == std::string::npos ? s.size() : end + 2;
            out += ' ';
        } else if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i];
            size_t j = i + 1;
            while (j < s.size() && s[j] != quote)
                j += s[j] == '\\' ? 2 : 1;
            out.append(s, i, j + 1 - i);
            i = j + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The frame that a literal is given to: the innermost one, past the conversions.
const tframe* receiver(const std::vector<tframe>& frames)
{
    for (size_t i = frames.size(); i-- > 0;)
        if (frames[i].open != '(' || kConversions.count(frames[i].name) == 0)
            return &frames[i];
    return nullptr;
}

// The IDs the literal names by the rule: itself and the rule's suffix, or, for the prefix of a
// built ID, the IDs kBuilt lists for it (a prefix it does not list is named as itself with "#",
// which no table holds).
std::vector<std::string> idsof(const std::string& literal, const trule& rule, bool prefix)
{
    if (!prefix)
        return {literal + rule.suffix};
    for (const tbuilt& built : kBuilt)
        if (literal == built.prefix) {
            std::vector<std::string> ids;
            for (const char* ending : built.endings)
                ids.push_back(literal + ending);
            return ids;
        }
    return {literal + "#"};
}

// The IDs a source names, by the rules; a literal followed by '+' is the prefix of built IDs.
std::vector<tnamed> namedids(const std::string& source, const std::string& file)
{
    static const std::regex idform("[A-Za-z0-9_:]+");
    const std::string s = withoutcomments(source);
    std::vector<tnamed> named;
    std::vector<tframe> frames;
    for (size_t i = 0; i < s.size(); i++) {
        const char c = s[i];
        if (c == '\'') {
            // A character literal, which may be a quote or a bracket.
            const size_t close = s.find('\'', i + (i + 1 < s.size() && s[i + 1] == '\\' ? 3 : 2));
            if (close == std::string::npos)
                break;
            i = close;
        } else if (c == '(' || c == '[') {
            frames.push_back({c, c == '(' ? namebefore(s, i) : ""});
        } else if (c == '{') {
            // A row of a table takes the table's name; other braces (a body, a member's value)
            // the name before them.
            const std::string table = tablename(s, i);
            const bool row = table.empty() && !frames.empty() && frames.back().table;
            const std::string name = !table.empty() ? table : row ? frames.back().name : namebefore(s, i);
            frames.push_back({c, name, row || !table.empty()});
        } else if ((c == ')' || c == ']' || c == '}') && !frames.empty()) {
            frames.pop_back();
        } else if (c == ',' && !frames.empty()) {
            frames.back().place++;
        } else if (c == '"') {
            size_t end = 0;
            const std::string literal = literalat(s, i, &end);
            const std::string member = assigned(s, i);
            const tframe* frame = receiver(frames);
            const trule* rule = !member.empty()    ? ruleof(member, 0)
                                : frame != nullptr ? ruleof(frame->name, frame->place)
                                                   : nullptr;
            const bool prefix = joined(s, end + 1);
            i = end;
            if (rule == nullptr || !std::regex_match(literal, idform) || kDefaults.count(literal) != 0)
                continue;
            for (const std::string& id : idsof(literal, *rule, prefix))
                named.push_back({rule->kind, id, file});
        }
    }
    return named;
}

// Every ID that the front end's and the career's sources name.
std::vector<tnamed> gamesids()
{
    std::vector<tnamed> named;
    for (const char* folder : {"frontend", "career"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(ZT_GAME_SOURCES) + "/" + folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".hpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream source;
            source << in.rdbuf();
            for (tnamed& id : namedids(source.str(), entry.path().filename().string()))
                named.push_back(id);
        }
    return named;
}

class GameDiscIdsTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_opengamedisc(ZT_GAME_DISC);
    }
    void TearDown() override
    {
        zt_singleton<HFSubTitle>::release();
        zt_closegamedisc();
        ZtGameTest::TearDown();
    }

    // The values of the numbered key (key0, key1...) of every list on the disc whose count key
    // is countKey, read as the game reads its lists.
    static std::set<std::string> listed(const char* countKey, const char* key)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZT_GAME_DISC) + "/config")) {
            if (entry.path().extension() != ".cfg")
                continue;
            const std::string path = std::filesystem::relative(entry.path(), ZT_GAME_DISC).string();
            zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
            const int count = HFUtils::GetIntFromField(field, countKey, 0);
            for (int i = 0; i < count; i++)
                if (const char* name = HFUtils::GetStringFromField(field, (key + std::to_string(i)).c_str()))
                    names.insert(name);
            zt_field_free(field);
        }
        return names;
    }
};

TEST_F(GameDiscIdsTest, TheScanFindsTheIDsGivenToLookupsTablesAndMembers)
{
    const std::string source =
        "// SetSprite(\"InAComment\");\n"
        "picture.SetSprite(\"circle\"); label = LabelDesc(\"Pause\", \"PAUSE___\", \"MenuFont\");\n"
        "desc.mTextID = \"KB_VALID\"; if (a == \"NotSet\") {}\n"
        "desc.mTextID = a == b ? \"EXLESSON\" : f(c) ? \"EXSUCCES\" : \"EXFAILUR\";\n"
        "const char* const PAGETEXTID[2] = {nullptr, \"LOC_OPER\"};\n"
        "constexpr Kind kKinds[] = {{\"EXASSOCI\", \"icon_memory\"}};\n"
        "PlaySound(zt_string(\"music_menu\"), 1); Print(\"%d FPS\");\n"
        "const char kFailMark[] = \"failMark\";\n"
        "const char* const STORIESBOOKLOCALE[1] = {\"SLEEPIN\"};\n"
        "mBackgroundSprite = \"SelectionMenu_4:3\";\n"
        "NewNameLabel(\"DancerName\", (\"EXPUZCH\" + std::to_string(c)).c_str());\n"
        "SetBackground(page, (\"titleScreen_\" + titlesuffix()).c_str());\n"
        "if (c == '\"' || c == '(') GetSprite(\"afterchars\");\n"
        "SetSprite((\"P\" + std::to_string(c)).c_str());\n";
    std::vector<std::string> found;
    for (const tnamed& id : namedids(source, "probe.cpp"))
        found.push_back(std::to_string(id.kind) + " " + id.id);
    const std::vector<std::string> expected = {"0 circle",         "2 PAUSE___",
                                               "2 KB_VALID",       "2 EXLESSON",
                                               "2 EXSUCCES",       "2 EXFAILUR",
                                               "2 LOC_OPER",       "2 EXASSOCI",
                                               "0 icon_memory",    "1 music_menu",
                                               "0 failMark",       "2 SLEEPIN1",
                                               "2 EXPUZCH1",       "2 EXPUZCH2",
                                               "2 EXPUZCH3",       "2 EXPUZCH4",
                                               "2 EXPUZCH5",       "2 EXPUZCH6",
                                               "0 titleScreen_en", "0 titleScreen_ge",
                                               "0 titleScreen_sp", "0 titleScreen_it",
                                               "0 titleScreen_du", "0 titleScreen_fr",
                                               "0 afterchars",     "0 P#"};
    EXPECT_EQ(found, expected);
}

// Each kind of ID against what the disc holds of it: the sprite sets' sprites, the sound lists'
// sounds and the text table. A missing ID is listed with the source that names it.
TEST_F(GameDiscIdsTest, EverySpriteSoundAndTextTheScreensNameIsOnTheDisc)
{
    host_sc_setlanguage(1);
    zt_singleton<HFSubTitle>::getinstance();
    const std::set<std::string> sprites = listed("SpriteCount", "SpriteName");
    const std::set<std::string> sounds = listed("NumSounds", "Name");
    const std::vector<tnamed> named = gamesids();
    struct tcheck
    {
        tkind kind;
        const char* what;
        std::function<bool(const std::string&)> found;
    } checks[] = {
        {KIND_SPRITE, "sprites", [&](const std::string& id) { return sprites.count(id) != 0; }},
        {KIND_SOUND, "sounds", [&](const std::string& id) { return sounds.count(id) != 0; }},
        {KIND_TEXT, "texts", [](const std::string& id) { return zt_localizer_getnamedid(id.c_str()) >= 0; }},
    };
    for (const tcheck& check : checks) {
        std::map<std::string, std::set<std::string>> missing;
        int count = 0;
        for (const tnamed& id : named) {
            if (id.kind != check.kind)
                continue;
            count++;
            if (!check.found(id.id))
                missing[id.id].insert(id.file);
        }
        EXPECT_GT(count, 0) << "the sources name no " << check.what;
        std::string list;
        for (const auto& [id, files] : missing) {
            list += "\n  " + id + " (";
            for (const std::string& file : files)
                list += (file == *files.begin() ? "" : ", ") + file;
            list += ")";
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " " << check.what
                                     << " named in the sources are not on the disc:" << list;
    }
}

} // namespace
