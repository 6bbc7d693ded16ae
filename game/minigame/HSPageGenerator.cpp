/*
 * Turns localized texts into wrapped lines and shows them a page at a time through a fixed set of
 * reused labels. Text pointers gathered in mRawTexts are wrapped by CreateProcessedUnicodeArray
 * into the buffers of mLines, and inline pictures are created during that wrapping.
 * UpdateLabelInLogicalPage then copies the view forward from mNextLine, while pictures are
 * switched separately by page number. The layout members and the screen must be set before
 * CreatePage, and CreatePage should come before the wrapping, which reads the labels' positions to
 * place pictures.
 */
#include "game/minigame/HSPageGenerator.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"

namespace {
// Depths are added to the near limit: pictures lie at the limit itself, labels 5 behind it and the
// background 21 behind it, so each is drawn over the next.
constexpr float kLabelDepth = 5.0f;
constexpr float kBackgroundDepth = 21.0f;
constexpr unsigned short kSpace = u' ';
const unsigned short kOneSpace[] = {kSpace, 0};
const unsigned short kHyphen = u'-';
const unsigned short kTagMark = u'~';

unsigned Length(const unsigned short* text)
{
    unsigned n = 0;
    while (text[n] != 0)
        n++;
    return n;
}

// Appends count characters; the caller has checked that they fit the line's buffer.
void Append(unsigned short* line, const unsigned short* text, unsigned count)
{
    unsigned end = Length(line);
    for (unsigned i = 0; i < count; i++)
        line[end++] = text[i];
    line[end] = 0;
}

// The word of text from start up to the next space or the end, zero-terminated.
std::vector<unsigned short> WordAt(const unsigned short* text, unsigned start)
{
    // When start is already on a space the result is just the terminator, a word of length 0.
    // FillLine relies on this to step over repeated spaces one at a time.
    std::vector<unsigned short> word;
    for (unsigned i = start; text[i] != 0 && text[i] != kSpace; i++)
        word.push_back(text[i]);
    word.push_back(0);
    return word;
}

std::string Narrow(const unsigned short* text, unsigned length)
{
    std::string narrow;
    // Keeps only the low byte of each character, which is enough for plain tag names and messages
    // but loses other scripts.
    for (unsigned i = 0; i < length; i++)
        narrow += static_cast<char>(text[i]);
    return narrow;
}
} // namespace

HSPageGenerator::HSPageGenerator()
{
    SetLayoutDefaults();
}

HSPageGenerator::~HSPageGenerator()
{
    // Widgets are taken off mScreen here, so the screen must still exist at this point or mScreen
    // must be null.
    DeleteWidgets();
    ClearDialogRelatedArrays();
}

void HSPageGenerator::SetLayoutDefaults()
{
    mFirstLine = mNextLine = mShownLines = 0;
    mContinueLastLine = true;
    mTextOffsetX = mTextOffsetY = 0.0f;
    mIconSpaces = mLinesPerPage = 0;
    mLineSpacing = 0;
    mFontHeight = mFontWidth = 0.0f;
    mFontName = "MenuFont";
    mBackgroundSprite = "SelectionMenu_4:3";
    // The near limit is read now, not in CreatePage, so the background does not follow a later
    // change of it unless mPosition is set again.
    mPosition = zt_vector3d(0.0f, 0.0f, zt_driver::getznearlimit() + kBackgroundDepth);
    mSize = zt_vector2d(0.0f, 0.0f);
    mTextColor = Color(255, 255, 255, 255);
    mLineWidth = 0.0f;
}

void HSPageGenerator::DeleteWidgets()
{
    if (mBackground != nullptr && mScreen != nullptr)
        mScreen->RemoveWidget(mBackground);
    delete mBackground;
    mBackground = nullptr;
    for (HFLabel* label : mLabels) {
        if (mScreen != nullptr)
            mScreen->RemoveWidget(label);
        delete label;
    }
    // mLabels and mLabelInUse are parallel arrays and have to be filled and cleared together.
    mLabels.clear();
    mLabelInUse.clear();
}

void HSPageGenerator::Reset()
{
    DeleteWidgets();
    ClearDialogRelatedArrays();
    mIrregularRows.clear();
    SetLayoutDefaults();
}

// Does not remove earlier widgets: a second call without Reset would lose the first background and
// append labels to the old ones.
void HSPageGenerator::CreatePage()
{
    if (mScreen == nullptr)
        return;
    HFImageDesc image;
    image.mPosition = mPosition;
    image.mSize = mSize;
    image.mName = mBackgroundSprite;
    image.mSpriteName = mBackgroundSprite;
    mBackground = new HFImage;
    mBackground->Create(&image);
    mBackground->SetVisible(0);
    mScreen->AddWidget(mBackground);
    const float near = zt_driver::getznearlimit();
    for (unsigned i = 0; i < mLinesPerPage; i++) {
        HFLabelDesc desc;
        desc.mName = ("PageGeneratedLabel_" + std::to_string(i)).c_str();
        // Row i lies i line spacings below the text's top: with position 40, offset 6 and spacing
        // 12, row 2 is at y 70. AddIconsInPage uses the same formula, so the two must change
        // together.
        desc.mPosition = zt_vector3d(mPosition.x + mTextOffsetX,
                                     mPosition.y + mTextOffsetY + static_cast<float>(i) * mLineSpacing,
                                     near + kLabelDepth);
        desc.mFontName = mFontName;
        desc.mFontSize = zt_vector2d(mFontWidth, mFontHeight);
        desc.mColor = mTextColor;
        desc.mText = kOneSpace;
        auto* label = new HFLabel;
        label->Create(&desc);
        label->SetVisible(0);
        mScreen->AddWidget(label);
        mLabels.push_back(label);
        mLabelInUse.push_back(false);
    }
}

void HSPageGenerator::GetRawUnicodeArray(HSTextIdList* ids)
{
    if (ids == nullptr)
        return;
    auto* table = zt_singleton<HFSubTitle>::getinstance();
    // Only the pointers are stored, so the table's texts must stay alive until they are wrapped.
    // Null entries are skipped by CreateProcessedUnicodeArray.
    for (int i = 0; i < ids->getnbcell(); i++)
        mRawTexts.push_back(table->GetUnicodeFromID(static_cast<zt_string*>(ids->getcell(i, 0))->getstrbuffer()));
}

void HSPageGenerator::ClearDialogRelatedArrays()
{
    for (unsigned short* line : mLines)
        delete[] line;
    mLines.clear();
    DeleteIcons();
    mRawTexts.clear();
    mFirstLine = mNextLine = 0;
}

void HSPageGenerator::DeleteIcons()
{
    for (PageIcon& icon : mIcons) {
        if (mScreen != nullptr)
            mScreen->RemoveWidget(icon.mImage);
        delete icon.mImage;
    }
    mIcons.clear();
}

void HSPageGenerator::AddIrregularRow(unsigned row, float width)
{
    mIrregularRows.emplace_back(row, width);
}

float HSPageGenerator::GetIrregularLineNumber(unsigned line) const
{
    for (const auto& [irregular, width] : mIrregularRows)
        if (irregular == RowOf(line))
            return width;
    return mLineWidth;
}

float HSPageGenerator::Width(const unsigned short* text) const
{
    return zt_singleton<HFFont>::getinstance()->GetUnicodeTextPixelSize(mFontName, text);
}

void HSPageGenerator::CreateProcessedUnicodeArray()
{
    // The size has to be set before any measuring, because the wrapping compares pixel widths in
    // this font.
    zt_singleton<HFFont>::getinstance()->SetFontSize(mFontName, mFontWidth, mFontHeight);
    unsigned L = 0;
    float W = mLineWidth;
    // The texts are kept afterwards, so another call without ClearDialogRelatedArrays wraps them
    // again after the existing lines. L and W carry over from text to text, which lets one go on
    // within the width limit of the line before it.
    for (const unsigned short* text : mRawTexts)
        if (text != nullptr)
            WrapText(text, L, W);
}

void HSPageGenerator::WrapText(const unsigned short* text, unsigned& L, float& W)
{
    const unsigned length = Length(text);
    bool forceNew = false;
    for (unsigned p = 0; p < length;) {
        // A text's first words may go on after the previous text, on its last line.
        const bool continued = p == 0 && !forceNew && mContinueLastLine && !mLines.empty();
        // A new buffer is zero-filled, so it reads as an empty string that Append can extend. A
        // continued line keeps its content and the W it was made with.
        unsigned short* line = continued ? mLines.back() : new unsigned short[kLineCapacity]{};
        if (!continued)
            W = GetIrregularLineNumber(L);
        forceNew = false;
        // A new line is not in mLines yet: with 3 lines stored it gets index 3, while a continued
        // line has index 2.
        const unsigned lineIndex = static_cast<unsigned>(mLines.size()) - (continued ? 1 : 0);
        // May return 0 for a continued line without room. p then stays 0, and forceNew makes the
        // next pass start a fresh line instead of trying the same one forever.
        p += FillLine(line, lineIndex, text, p, W, continued, forceNew);
        if (!continued) {
            mLines.push_back(line);
            L++;
        }
    }
}

unsigned HSPageGenerator::FillLine(unsigned short* line, unsigned lineIndex, const unsigned short* text, unsigned p,
                                   float W, bool continued, bool& forceNew)
{
    constexpr unsigned kMaxChars = kLineCapacity - 1;
    unsigned k = 0;
    for (bool closed = false; k < kMaxChars && !closed;) {
        std::vector<unsigned short> word = WordAt(text, p + k);
        // The characters of the text the word takes; a tag then shows as fewer or more spaces.
        const unsigned textLength = static_cast<unsigned>(word.size()) - 1;
        // Has to be computed before ProcessTagInText replaces the word, since it looks for the end
        // in the source text.
        closed = text[p + k + textLength] == 0;
        const float w0 = Width(line);
        ProcessTagInText(word, w0, W, lineIndex);
        const unsigned wordLength = static_cast<unsigned>(word.size()) - 1;
        // A word also has to fit the line's buffer, which a continued line may have filled.
        if (w0 + Width(word.data()) <= W && Length(line) + wordLength < kMaxChars) {
            Append(line, word.data(), wordLength);
            if (Width(kOneSpace) + Width(line) <= mLineWidth && Length(line) < kMaxChars)
                Append(line, kOneSpace, 1);
            // Counts source characters, not those written, and skips the space after the word. In
            // "ab cd" the first word gives k = 3; if "cd" does not fit, 3 is returned and the next
            // line begins at "cd".
            k += textLength + (closed ? 0 : 1);
            continue;
        }
        closed = true;
        // Only an empty line cuts a word: a line of zero-width characters may be full.
        if (Length(line) == 0) {
            const std::string message =
                "PageGenerator: This word wont never fit inside a line!: " + Narrow(word.data(), wordLength);
            zt_driver_messagebox(message.c_str());
            k += Hyphenate(line, word, W);
        }
        else if (continued)
            forceNew = true;
    }
    return k;
}

// Takes at least one character, so that a line narrower than a character and a hyphen still
// moves the text on.
unsigned HSPageGenerator::Hyphenate(unsigned short* line, const std::vector<unsigned short>& word, float W)
{
    const unsigned wordLength = static_cast<unsigned>(word.size()) - 1;
    const unsigned used = Length(line);
    unsigned take = 1;
    // Tries the longest prefix first: for 10 characters each 8 wide and a limit of 60, 7 are taken
    // (56). The buffer test leaves space for the hyphen and the terminator. The rest of the word
    // is read by the next line as a word of its own.
    for (int i = static_cast<int>(wordLength) - 1; i >= 1; i--) {
        std::vector<unsigned short> piece(word.begin(), word.begin() + i);
        piece.push_back(0);
        if (Width(piece.data()) < W && static_cast<unsigned>(i) + used < kLineCapacity - 2) {
            take = static_cast<unsigned>(i);
            break;
        }
    }
    take = std::min(take, wordLength);
    Append(line, word.data(), take);
    if (take < wordLength)
        Append(line, &kHyphen, 1);
    return take;
}

void HSPageGenerator::ProcessTagInText(std::vector<unsigned short>& word, float w0, float W, unsigned line)
{
    const size_t length = word.size() - 1;
    // The tag must be a whole word by itself: with a comma directly after the second mark it stays
    // ordinary text. The length test keeps a lone mark from serving as both ends.
    if (length < 2 || word[0] != kTagMark || word[length - 1] != kTagMark)
        return;
    std::vector<unsigned short> spaces(mIconSpaces, kSpace);
    spaces.push_back(0);
    // Without room the tag stays a word: it will not fit and is tried again on the next line.
    if (Width(spaces.data()) >= W - w0)
        return;
    size_t end = 1;
    // Stops at the last character at the latest, which is known to be a mark. For "~DPA~" end
    // becomes 4 and the name is the 3 characters between.
    while (word[end] != kTagMark)
        end++;
    const unsigned row = RowOf(line);
    // w0 is the width of the line before the tag, so the picture starts where the reserved spaces
    // do. Without a label for the row, x is computed as CreatePage would.
    const float labelX = row < mLabels.size() ? mLabels[row]->GetX() : mPosition.x + mTextOffsetX;
    AddIconsInPage(zt_string(Narrow(word.data() + 1, static_cast<unsigned>(end - 1)).c_str()), labelX + w0, row,
                   PageOf(line));
    // The spaces replace the tag even when no picture could be placed.
    word = spaces;
}

zt_string HSPageGenerator::GetSpriteName(zt_string tag)
{
    if (tag == "DPA")
        return zt_string("DPadDown");
    const std::string message =
        std::string("This tag is not managed by the page generator:[") + tag.getstrbuffer() + "].";
    zt_driver_messagebox(message.c_str());
    return zt_string("");
}

void HSPageGenerator::AddIconsInPage(zt_string tag, float x, unsigned row, unsigned page)
{
    if (mScreen == nullptr)
        return;
    zt_string sprite = GetSpriteName(tag);
    HFSprite* found = HFSpriteSetManager::getinstance()->GetSprite(sprite.getstrbuffer());
    if (found == nullptr)
        return;
    HFImageDesc desc;
    desc.mName = ("icon_" + std::to_string(row)).c_str();
    desc.mSpriteName = sprite;
    // Scales the sprite to the font height and keeps its proportions: a 32 by 16 sprite at height
    // 10 becomes 20 wide. A sprite of no height gets width 0 instead of a division by zero.
    const float width = found->GetHeight() > 0.0f ? mFontHeight * found->GetWidth() / found->GetHeight() : 0.0f;
    desc.mSize = zt_vector2d(width, mFontHeight);
    desc.mPosition = zt_vector3d(x, mPosition.y + mTextOffsetY + static_cast<float>(row) * mLineSpacing,
                                 zt_driver::getznearlimit());
    auto* image = new HFImage;
    image->Create(&desc);
    mScreen->AddWidget(image);
    mIcons.push_back(PageIcon{page, row, image, x});
}

void HSPageGenerator::UpdateLabelInLogicalPage()
{
    if (mScreen == nullptr)
        return;
    // mNextLine is the reading position. With 10 lines and 4 labels, successive calls start at 0,
    // 4 and 8 and leave it at 4, 8 and 10. A call at the end shows no line and hides all labels.
    mFirstLine = mNextLine;
    unsigned i = 0;
    for (; mFirstLine + i < mLines.size() && i < mLabels.size(); i++) {
        mLabels[i]->SetText(mLines[mFirstLine + i], 1, 0, -1.0f);
        mLabelInUse[i] = true;
        mLabels[i]->SetVisible(1);
    }
    mShownLines = i;
    for (unsigned j = i; j < mLabels.size(); j++) {
        mLabelInUse[j] = false;
        mLabels[j]->SetVisible(0);
    }
    mNextLine += i;
}

void HSPageGenerator::UpdateLabelInLogicalPageReverse()
{
    if (mFirstLine == 0 || mLinesPerPage == 0)
        return;
    // From a last, partial page the step back is one full page and the lines it shows.
    const unsigned back = mNextLine % mLinesPerPage != 0 ? mLinesPerPage + mShownLines : 2 * mLinesPerPage;
    mNextLine = mNextLine > back ? mNextLine - back : 0;
    UpdateLabelInLogicalPage();
}

void HSPageGenerator::UpdateIconInLogicalPage(unsigned page)
{
    for (PageIcon& icon : mIcons)
        icon.mImage->SetVisible(icon.mPage == page ? 1 : 0);
}

void HSPageGenerator::DisplayText(unsigned page)
{
    SetTextVisible(page, 1);
}

void HSPageGenerator::HideText(unsigned page)
{
    SetTextVisible(page, 0);
}

void HSPageGenerator::SetTextVisible(unsigned page, int visible)
{
    // Labels hold only the page on view, so page selects pictures alone. Unused labels stay hidden
    // on a partial page.
    for (size_t i = 0; i < mLabels.size(); i++)
        if (mLabelInUse[i])
            mLabels[i]->SetVisible(visible);
    for (PageIcon& icon : mIcons)
        if (icon.mPage == page)
            icon.mImage->SetVisible(visible);
}

void HSPageGenerator::SetAlphaText(unsigned page, int alpha)
{
    for (size_t i = 0; i < mLabels.size(); i++)
        if (mLabelInUse[i]) {
            mLabels[i]->SetAlpha(alpha);
            // Setting an alpha also undoes an earlier HideText, even when the alpha is 0.
            mLabels[i]->SetVisible(1);
        }
    for (PageIcon& icon : mIcons)
        if (icon.mPage == page) {
            icon.mImage->SetAlpha(alpha);
            icon.mImage->SetVisible(1);
        }
}

void HSPageGenerator::SetAlphaBackground(unsigned, int alpha)
{
    if (mBackground != nullptr)
        mBackground->SetAlpha(alpha);
}

void HSPageGenerator::SetAlphaAll(unsigned page, int alpha)
{
    SetAlphaText(page, alpha);
    SetAlphaBackground(page, alpha);
}

void HSPageGenerator::DisplayAll(unsigned page)
{
    DisplayText(page);
    if (mBackground != nullptr)
        mBackground->SetVisible(1);
}

void HSPageGenerator::HideAll(unsigned page)
{
    HideText(page);
    if (mBackground != nullptr)
        mBackground->SetVisible(0);
}

void HSPageGenerator::SetZorderOfLabelDisplayed(float z)
{
    // Covers unused labels too, so later pages keep the depth; pictures and background are not
    // moved.
    for (HFLabel* label : mLabels)
        label->SetZIndex(z);
}

void HSPageGenerator::SetZOrderBackground(float z)
{
    if (mBackground != nullptr)
        mBackground->SetZIndex(z);
}

HSTextIdList* HSPageGenerator::NewTextIdList()
{
    return HSTextIdList::newarray();
}

// The new cell is raw storage, so the string is constructed in place rather than assigned.
void HSPageGenerator::AddTextId(HSTextIdList* ids, const char* id)
{
    ::new (ids->insertcellend()) zt_string(id);
}

void HSPageGenerator::FreeTextIdList(HSTextIdList* ids)
{
    if (ids == nullptr)
        return;
    // Strings built in place need their destructors called by hand before the cells are freed.
    for (int i = 0; i < ids->getnbcell(); i++)
        static_cast<zt_string*>(ids->getcell(i, 0))->~zt_string();
    ids->free();
}
