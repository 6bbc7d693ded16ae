#include "game/framework/HFSubTitle.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFTexts.hpp"

#include <string>

namespace {
constexpr const char kFile[] = "HFSubTitle.cpp";
constexpr int kIDBlock = 16;    // bytes: 15 characters and a terminator
constexpr int kTextBlock = 128; // bytes: 63 units and a terminator
constexpr const char kMissing[] = "Can't find string from ID : ";
constexpr int kTextTime = 2000; // display time of every entry, in milliseconds

// The table of each console language (1 English to 6 Dutch); any other language reads English.
constexpr const char* kTables[] = {"locales/locales_en.txt", "locales/locales_en.txt", "locales/locales_ge.txt",
                                   "locales/locales_fr.txt", "locales/locales_sp.txt", "locales/locales_it.txt",
                                   "locales/locales_du.txt"};

const char* TableName(int language)
{
    return language >= 1 && language <= 6 ? kTables[language] : kTables[0];
}

void AppendUnit(std::string& bytes, char16_t unit)
{
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
}

void AppendText(std::string& bytes, const char* text)
{
    for (; *text; text++)
        AppendUnit(bytes, static_cast<unsigned char>(*text));
}

// A quoted field; a quote inside is doubled, as the localizer's field reader expects.
void AppendQuoted(std::string& bytes, const char16_t* text)
{
    AppendUnit(bytes, u'"');
    for (; *text; text++) {
        if (*text == u'"')
            AppendUnit(bytes, u'"');
        AppendUnit(bytes, *text);
    }
    AppendUnit(bytes, u'"');
}

// A table file: 16-bit little-endian text after the byte-order mark, one entry a line:
// "ID","sound","text",time. Every language has the English texts until it is translated.
std::string MakeTable()
{
    std::string bytes;
    AppendUnit(bytes, 0xFEFF);
    for (int i = 0; i < g_TextCount; i++) {
        AppendUnit(bytes, u'"');
        AppendText(bytes, g_Texts[i].mID);
        AppendText(bytes, "\",\"\",");
        AppendQuoted(bytes, g_Texts[i].mText);
        AppendUnit(bytes, u',');
        AppendText(bytes, std::to_string(kTextTime).c_str());
        AppendUnit(bytes, u'\n');
    }
    return bytes;
}

// The ID as kept in a placeholder: cut to 15 characters.
void CutID(char* out, const char* id)
{
    int n = 0;
    for (; n < kIDBlock - 1 && id[n]; n++)
        out[n] = id[n];
    out[n] = 0;
}
} // namespace

HFSubTitle::HFSubTitle() : mErrorMessages(nullptr)
{
    zt_localizer::install();
    Load(nullptr);
    mErrorMessages = zt_xarraytemplate<ErrorStruct*>::newarray();
}

HFSubTitle::~HFSubTitle()
{
    zt_localizer::free();
    zt_localizer::uninstall();
    DeleteErrorMessages();
    mErrorMessages->free();
}

void HFSubTitle::Load(const char*)
{
    char name[ZT_STR_SIZE];
    zt_str_copy(name, TableName(zt_driver::extgetint(zt_driverext_language)));
    std::string table = MakeTable();
    zt_filememory::directinstall(name, table.data(), static_cast<int>(table.size()));
    zt_localizer::load(name);
    zt_filememory::uninstall(name);
}

unsigned short* HFSubTitle::GetUnicodeFromID(const char* id)
{
    const int index = zt_localizer_getnamedid(id);
    if (index >= 0)
        return zt_localizer::getunicode(index);
    ErrorStruct* error = FindErrorMessage(id);
    if (!error)
        error = NewErrorMessage(id);
    return error->mText;
}

// The placeholder of exactly this ID (case counts), compared as it is kept.
HFSubTitle::ErrorStruct* HFSubTitle::FindErrorMessage(const char* id)
{
    char cut[kIDBlock];
    CutID(cut, id);
    for (int i = 0; i < mErrorMessages->getnbcell(); i++) {
        ErrorStruct* error = *static_cast<ErrorStruct**>(mErrorMessages->getcell(i, 0));
        if (zt_str_cmp(error->mID, cut) == 0)
            return error;
    }
    return nullptr;
}

HFSubTitle::ErrorStruct* HFSubTitle::NewErrorMessage(const char* id)
{
    auto* error = new ErrorStruct;
    error->mID = static_cast<char*>(zt_mem_clearallocdebug(kIDBlock, kFile, __LINE__));
    error->mText = static_cast<unsigned short*>(zt_mem_clearallocdebug(kTextBlock, kFile, __LINE__));
    CutID(error->mID, id);
    char text[ZT_STR_SIZE];
    zt_str_copy(text, kMissing);
    zt_str_append(text, error->mID);
    for (int n = 0; n < kTextBlock / 2 - 1 && text[n]; n++)
        error->mText[n] = static_cast<unsigned char>(text[n]);
    *static_cast<ErrorStruct**>(mErrorMessages->insertcellend()) = error;
    return error;
}

void HFSubTitle::DeleteErrorMessages()
{
    for (int i = 0; i < mErrorMessages->getnbcell(); i++) {
        ErrorStruct* error = *static_cast<ErrorStruct**>(mErrorMessages->getcell(i, 0));
        zt_mem_deallocdebug(error->mID, kFile, __LINE__);
        zt_mem_deallocdebug(error->mText, kFile, __LINE__);
        delete error;
    }
    mErrorMessages->deleteall();
}
