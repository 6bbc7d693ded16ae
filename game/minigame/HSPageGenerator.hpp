// Lays localized texts out as pages of labels on a screen: the texts are wrapped into lines that
// fit a width in a font (a word wider than a whole line is hyphenated, an inline tag between two
// "~" becomes a small picture placed in the line) and shown one page of lines at a time over a
// background picture. The base of the game's text boxes: a subclass sets the layout members,
// gives the screen, calls CreatePage once, feeds texts and turns the pages.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"

// A list of text IDs as the text boxes take them: cells of zt_string.
using HSTextIdList = zt_xarraytemplate<zt_string>;

// One inline picture of the laid-out text, filed under the page and the row of its line.
struct PageIcon
{
    unsigned mPage = 0;
    unsigned mLine = 0;         // row within its page
    HFImage* mImage = nullptr; // on the screen; owned by the page generator
    float mX = 0.0f;            // screen x of the picture's left edge
};

class HSPageGenerator
{
public:
    // A line holds at most this many characters, and its buffer one more for the terminator.
    static constexpr unsigned kLineCapacity = 128;

    HSPageGenerator();
    // Takes the background and the labels off the screen and deletes them, with the lines.
    virtual ~HSPageGenerator();
    HSPageGenerator(const HSPageGenerator&) = delete;
    HSPageGenerator& operator=(const HSPageGenerator&) = delete;

    // Drops the widgets, the texts and the irregular rows; the layout goes back to its defaults.
    // The screen stays.
    virtual void Reset();
    virtual void DisplayAll(unsigned page);
    virtual void HideAll(unsigned page);
    // The text of the page and the background take the alpha; the background keeps its visibility.
    virtual void SetAlphaAll(unsigned page, int alpha);

    // The background and one hidden label per line of a page; nothing without a screen.
    void CreatePage();
    // Appends the localized text of each ID, in order, to the texts to lay out.
    void GetRawUnicodeArray(HSTextIdList* ids);
    // Wraps the texts into lines.
    void CreateProcessedUnicodeArray();
    // Frees the lines, deletes the inline pictures and forgets the texts; labels and background stay.
    void ClearDialogRelatedArrays();
    // Lines whose row on their page is row are wrapped at width (the first entry for a row counts).
    void AddIrregularRow(unsigned row, float width);
    // Every row wraps at mLineWidth again.
    void ClearIrregularRow() { mIrregularRows.clear(); }
    // Shows the next page of lines in the labels; nothing without a screen.
    void UpdateLabelInLogicalPage();
    // Shows the previous page; nothing on the first one.
    void UpdateLabelInLogicalPageReverse();
    // The inline pictures of that page shown, all others hidden.
    void UpdateIconInLogicalPage(unsigned page);
    // The labels in use and the inline pictures of the page made visible or hidden.
    void DisplayText(unsigned page);
    void HideText(unsigned page);
    // The labels in use and the pictures of the page take the alpha (colours kept) and are shown.
    void SetAlphaText(unsigned page, int alpha);
    // The background's alpha; the page is not used.
    void SetAlphaBackground(unsigned page, int alpha);
    void SetZorderOfLabelDisplayed(float z);
    void SetZOrderBackground(float z);

    // Text ID lists: a new empty one, one more ID at its end, and freeing one with its strings.
    static HSTextIdList* NewTextIdList();
    static void AddTextId(HSTextIdList* ids, const char* id);
    static void FreeTextIdList(HSTextIdList* ids);
    // The sprite of an inline tag; an unknown tag is reported and gives an empty name.
    static zt_string GetSpriteName(zt_string tag);

    unsigned mFirstLine = 0;
    unsigned mNextLine = 0;
    std::vector<unsigned short*> mLines; // owned, kLineCapacity units each
    std::vector<HFLabel*> mLabels;      // owned
    std::vector<PageIcon> mIcons;       // their pictures owned
    std::vector<bool> mLabelInUse;
    unsigned mShownLines = 0;
    HFScreen* mScreen = nullptr;
    HFImage* mBackground = nullptr; // owned
    bool mContinueLastLine = true;
    float mTextOffsetX = 0.0f;
    float mTextOffsetY = 0.0f;
    unsigned mIconSpaces = 0;
    unsigned mLinesPerPage = 0;
    int mLineSpacing = 0;
    float mFontHeight = 0.0f;
    float mFontWidth = 0.0f;
    zt_string mFontName;
    zt_string mBackgroundSprite;
    zt_vector3d mPosition{0.0f, 0.0f, 0.0f};
    zt_vector2d mSize{0.0f, 0.0f};
    Color mTextColor;
    float mLineWidth = 0.0f;
    std::vector<const unsigned short*> mRawTexts; // not owned
    std::vector<std::pair<unsigned, float>> mIrregularRows;

protected:
    // The width limit of the line-th line made by one wrapping.
    float GetIrregularLineNumber(unsigned line) const;
    // A word "~name~" that leaves room for the icon spaces after w0 on a line of width limit W
    // becomes those spaces, and the picture of the tag is placed on line number line.
    void ProcessTagInText(std::vector<unsigned short>& word, float w0, float W, unsigned line);
    // The picture of the tag at x on that row of that page; nothing without a screen or sprite.
    void AddIconsInPage(zt_string tag, float x, unsigned row, unsigned page);

private:
    void SetLayoutDefaults();
    void DeleteWidgets();
    // Wraps one text from its start; L counts the lines made by this wrapping, W is the width
    // limit of the line made last.
    void WrapText(const unsigned short* text, unsigned& L, float& W);
    // Fills the line with the words of text from p on; returns the characters consumed and
    // whether a continued line turned out too narrow for its first word.
    // lineIndex is the line's place in mLines, under which its icons are filed.
    unsigned FillLine(unsigned short* line, unsigned lineIndex, const unsigned short* text, unsigned p, float W,
                      bool continued, bool& forceNew);
    // The first characters of a word too wide for an empty line, and a hyphen.
    unsigned Hyphenate(unsigned short* line, const std::vector<unsigned short>& word, float W);
    float Width(const unsigned short* text) const;
    void DeleteIcons();
    void SetTextVisible(unsigned page, int visible);
    // The row of a line on its page, and its page.
    unsigned RowOf(unsigned line) const { return mLinesPerPage == 0 ? line : line % mLinesPerPage; }
    unsigned PageOf(unsigned line) const { return mLinesPerPage == 0 ? 0 : line / mLinesPerPage; }
};
