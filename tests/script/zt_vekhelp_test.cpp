/*
 * Checks the help writer, which turns titles, paragraphs, lines, pictures and included source
 * files into a text document, an HTML document or both at once. A test opens a document, makes the
 * calls and closes it, then compares the file on disc with text built by hand. The calls share the
 * global ptr_thelp, which holds the open flags, styles and index, so it is cleared between table
 * rows and around tests. The last part runs the same functions through script bindings, which take
 * their arguments from plugin parameter slots.
 */
#include "engine/script/zt_vekhelp.hpp"
#include "engine/shell/zt_quindral.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_testenv.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

using Steps = std::function<void()>;

// Passed as a, r, g, b. An a of 255 makes the writer turn to the style's colour, and if that also
// has 255 the result depends on the kind of paragraph: print and codes are highlighted, a warning
// comes out plain.
constexpr int kNo[4] = {255, 0, 0, 0}; // "no colour given"

std::string repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; i++)
        out += text;
    return out;
}

class HelpTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // The state is global and outlives a test, so styles, flags or index entries of an earlier
        // one would change the output of the next.
        ptr_thelp = {};
    }
    void TearDown() override
    {
        // Closing has to come before the clearing below: the open flags live in ptr_thelp, and
        // once they are gone a document left open by a failed test would no longer count as open.
        zt_help_textclose();
        zt_help_htmlclose();
        ptr_thelp = {};
        ZtEngineTest::TearDown();
    }

    // The fixed start of every HTML document with the default colours.
    static std::string header(const std::string& title, const std::string& text = "000000",
                              const std::string& background = "000000")
    {
        // Both colours default to 000000, which is what a cleared ptr_thelp gives. Tests with
        // other colours pass six lower-case hex digits without the number sign.
        return "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n"
               "<head>\n"
               "   <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
               "   <meta name=\"GENERATOR\" content=\"" +
               std::string(zt_quindral_getname()) + "\">\n" + "   <title>" + title + "</title>\n" +
               "<STYLE type=\"text/css\">\n"
               "h1,h2{font-family:sans-serif;font-style:normal;font-weight:normal;font-size:100%;"
               "text-align:center;text-decoration:none;text-transform:none;margin-top:0px;margin-bottom:0px;"
               "margin-left:0px;margin-right:0px}\n"
               "h3,h4{font-family:sans-serif;font-style:normal;font-weight:normal;font-size:100%;"
               "text-align:left;text-decoration:none;text-transform:none;margin-top:0px;margin-bottom:0px;"
               "margin-left:0px;margin-right:0px}\n"
               "</STYLE>\n"
               "</head>\n"
               "<body text=\"#" +
               text + "\" bgcolor=\"#" + background +
               "\" topmargin=\"4\" leftmargin=\"4\" link=\"#000000\" vlink=\"#000000\" alink=\"#000000\">\n"
               "<font face=\"sans-serif\">\n";
    }

    // The closing tt tag belongs to the ending, whether or not the body opened one.
    static std::string end() { return "</tt><br><br><br><br>\n</html>\n"; }

    zt_testfolder folder;
};

void print(const char* text) { zt_help_paragraph(ZT_HELP_PRINT, text, kNo[0], kNo[1], kNo[2], kNo[3]); }

// ---------------------------------------------------------------------------------------------
// Text documents

struct TextRow
{
    const char* name;
    Steps steps;
    std::string body;  // what stands before the index heading
    std::string index; // the index lines
};

const std::string kIndexHeading = "==============\nDocument index\n==============\n";

std::vector<TextRow> text_rows()
{
    const std::string b20(20, ' ');
    return {
        {"nothing", [] {}, "", ""},
        {"titles of every level",
         [] {
             // A title of level 0 is indented by 20 blanks and has rules above and below, level 1
             // has both rules, level 2 one rule of = and level 3 one of -. In the index the indent
             // grows by two blanks a level, and indent, title and padding dots add up to 65: 2 + 5
             // + 58 for Intro, 8 + 2 + 55 for Ef.
             zt_help_titl(0, "Intro", 0, 1, 2, 3);
             zt_help_titl(1, "Ab", 0, 1, 2, 3);
             zt_help_titl(2, "Cd", 0, 1, 2, 3);
             zt_help_titl(3, "Ef", 0, 1, 2, 3);
         },
         b20 + "=====\n" + b20 + "Intro\n" + b20 + "=====\n" + "==\nAb\n==\n" + "Cd\n==\n" + "Ef\n--\n",
         "  Intro ." + std::string(58, '.') + ". 1\n" + "    Ab ." + std::string(59, '.') + ". 1\n" + "      Cd ." +
             std::string(57, '.') + ". 1\n" + "        Ef ." + std::string(55, '.') + ". 1\n"},
        {"a long title gets no padding dots", [] { zt_help_titl(1, std::string(70, 'T').c_str(), 0, 0, 0, 0); },
         std::string(70, '=') + "\n" + std::string(70, 'T') + "\n" + std::string(70, '=') + "\n",
         "    " + std::string(70, 'T') + " .. 1\n"},
        {"paragraphs, lines and pictures",
         [] {
             // In a text document nothing is escaped, the kinds of paragraph look alike with four
             // blanks in front, a picture leaves its name, and raw HTML leaves no trace.
             print("a&b <c>");
             zt_help_paragraph(ZT_HELP_COMNT, "c", 0, 0, 0, 0);
             zt_help_paragraph(ZT_HELP_CODES, "d", 0, 0, 0, 0);
             zt_help_paragraph(ZT_HELP_WARNG, "w", 0, 0, 0, 0);
             zt_help_hline(0, 0, 0, 0);
             zt_help_pictr("p.png");
             zt_help_phtml("<b>html only</b>");
         },
         "    a&b <c>\n    c\n    d\n    w\n" + std::string(254, '=') + "\n[Picture=p.png]\n", ""},
        // Paragraph lines count toward pages of 64 lines; titles add without starting a page.
        {"pages",
         [] {
             for (int i = 0; i < 62; i++)
                 print("x");
             zt_help_titl(3, "A", 0, 0, 0, 0); // line 63 + 2 = 65, still page 1
             print("x");                       // line 66 wraps to 2, page 2
             zt_help_titl(3, "B", 0, 0, 0, 0);
         },
         repeat("    x\n", 62) + "A\n-\n" + "    x\n" + "B\n-\n",
         "        A ." + std::string(56, '.') + ". 1\n" + "        B ." + std::string(56, '.') + ". 2\n"},
    };
}

TEST_F(HelpTest, TextDocuments)
{
    for (const TextRow& row : text_rows()) {
        SCOPED_TRACE(row.name);
        ptr_thelp = {};
        zt_help_textopen("doc.txt");
        EXPECT_EQ(ptr_thelp.flags, ZT_HELP_TEXTOPEN);
        row.steps();
        zt_help_textclose();
        EXPECT_EQ(ptr_thelp.flags, 0u);
        EXPECT_EQ(folder.read("doc.txt"), row.body + kIndexHeading + row.index);
    }
    EXPECT_TRUE(output().printed("Creating text document:\"doc.txt\"..."));
}

TEST_F(HelpTest, IncludedFileInBothDocuments)
{
    // The tab must come out as a single blank and the carriage return must vanish, while the
    // semicolon and the less-than sign are escaped in the HTML document only.
    folder.write("src.vek", "a\tb\r\nc;d<\n");
    // An a of 255 takes the print style out of play, so the last include finds no colour anywhere
    // and is highlighted; the cleared style's 0 would count as a colour.
    ptr_thelp.style[ZT_HELP_PRINT].color = {255, 0, 0, 0};
    zt_help_textopen("doc.txt");
    zt_help_htmlopen("doc.html", "T");
    zt_help_ifile("src.vek", 0, 0, 0, 255);
    // A file that cannot be found adds nothing to either document and does not stop the next
    // include.
    zt_help_ifile("missing.vek", 0, 0, 0, 255);
    // Without a colour of the call or of the print style the lines are highlighted.
    zt_help_ifile("src.vek", 255, 0, 0, 0);
    zt_help_textclose();
    zt_help_htmlclose();
    EXPECT_EQ(folder.read("doc.txt"), "    a b\n    c;d<\n    a b\n    c;d<\n" + kIndexHeading);
    const std::string blue = "<font size=\"3\" color=\"#0000ff\">";
    const std::string blank = blue + "&nbsp;</font>";
    // With a colour, the entire line sits in one font tag. Highlighted lines instead wrap each
    // blank and sign in a blue tag of its own, the four leading blanks included, and leave the
    // letters bare.
    EXPECT_EQ(folder.read("doc.html"), header("T") + "<tt>" + blue +
                                           "&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b</font></tt><br>\n" + "<tt>" + blue +
                                           "&nbsp;&nbsp;&nbsp;&nbsp;c&#59;d&lt;</font></tt><br>\n" + repeat(blank, 4) +
                                           "a" + blank + "b" + "</tt><br>\n" + repeat(blank, 4) + "c" + blue +
                                           "&#59;</font>d" + blue + "&lt;</font>" + "</tt><br>\n" + end());
}

// ---------------------------------------------------------------------------------------------
// HTML documents

struct HtmlRow
{
    const char* name;
    Steps steps;
    std::string body;
};

std::vector<HtmlRow> html_rows()
{
    const std::string nb4 = "&nbsp;&nbsp;&nbsp;&nbsp;";
    const std::string blue = "<font size=\"3\" color=\"#0000ff\">";
    return {
        {"nothing", [] {}, ""},
        {"title in the style's colour",
         [] {
             // The call gives no colour, so the style's is used, two hex digits a channel: 0x12,
             // 0x34, 0x56 become 123456. The title is escaped, the ampersand and the semicolon
             // each becoming an entity.
             zt_help_setstylecolor(ZT_HELP_TITL0, 0, 0x12, 0x34, 0x56);
             zt_help_titl(0, "A&B;", kNo[0], kNo[1], kNo[2], kNo[3]);
         },
         "<a name=\"0\"></a><h1><center><b><i>\n<font size=\"6\" color=\"#123456\">A&amp;B&#59;"
         "</font></i></b></center></h1>\n"},
        {"titles in the call's colour cut to 8 bits",
         [] {
             // Only the low 8 bits of a channel count: 0x1ff becomes ff, 0x100 becomes 00 and -1
             // becomes ff. The anchors number the titles from 0 in order of writing, whatever
             // their level, and the blank in a title stays a blank, unlike in a paragraph.
             zt_help_titl(1, "a b", 0, 0x1ff, 0, 0x100);
             zt_help_titl(2, "c", 0, 1, 2, 3);
             zt_help_titl(3, "d", 0, -1, 0, 0);
         },
         "<a name=\"0\"></a><h2><center><b><u>\n<font size=\"5\" color=\"#ff0000\">a b</font></u></b></center></h2>\n"
         "<a name=\"1\"></a><h3><b><u>\n<font size=\"4\" color=\"#010203\">c</font></u></b></h3>"
         "<a name=\"2\"></a><h4><b><u>\n<font size=\"3\" color=\"#ff0000\">d</font></u></b></h4>"},
        {"title with custom tags",
         [] {
             // Custom tags take the place of the heading and font tags, so the call's colour has
             // no effect; the anchor and the escaping remain.
             zt_help_setstylehtmltag(ZT_HELP_TITL3, "<X>", "</X>");
             zt_help_titl(3, "a<b", 0, 1, 2, 3);
         },
         "<a name=\"0\"></a><X>a&lt;b</X>"},
        {"paragraph kinds in the call's colour",
         [] {
             zt_help_paragraph(ZT_HELP_PRINT, "a;b c", 0, 1, 2, 3);
             zt_help_paragraph(ZT_HELP_COMNT, "c", 0, 4, 5, 6);
             zt_help_paragraph(ZT_HELP_CODES, "x<y", 0, 0, 0, 255);
             zt_help_paragraph(ZT_HELP_WARNG, "w", 0, 7, 8, 9);
         },
         nb4 + "<font size=\"3\" color=\"#010203\">a&#59;b&nbsp;c</font><br>\n" + nb4 +
             "<font size=\"3\" color=\"#040506\">c</font><br>\n" + "<tt>" + nb4 +
             "<font size=\"3\" color=\"#0000ff\">x&lt;y</font></tt>\n<br>\n" + nb4 +
             "<font size=\"3\" color=\"#070809\">w</font><br>\n"},
        {"paragraph kinds in their style's colour",
         [] {
             zt_help_setstylecolor(ZT_HELP_COMNT, 0, 0, 0x80, 0);
             zt_help_setstylecolor(ZT_HELP_CODES, 255, 0, 0, 0);
             zt_help_paragraph(ZT_HELP_COMNT, "c", kNo[0], kNo[1], kNo[2], kNo[3]);
             // Codes without any colour are highlighted inside the usual opening.
             zt_help_paragraph(ZT_HELP_CODES, "a b", kNo[0], kNo[1], kNo[2], kNo[3]);
         },
         nb4 + "<font size=\"3\" color=\"#008000\">c</font><br>\n" + "<tt>" + nb4 +
             "<font size=\"3\" color=\"#000000\">a" + blue + "&nbsp;</font>b</font></tt>\n<br>\n"},
        {"highlighted print",
         [] {
             // Without a colour, print loses the colour attribute and is highlighted, whereas a
             // warning falls back to black and stays plain. The digit in a1 counts as part of the
             // word and is not marked.
             zt_help_setstylecolor(ZT_HELP_PRINT, 255, 0, 0, 0);
             zt_help_setstylecolor(ZT_HELP_WARNG, 255, 0, 0, 0);
             print("a1 &Z");
             zt_help_paragraph(ZT_HELP_WARNG, "a b", kNo[0], kNo[1], kNo[2], kNo[3]);
         },
         nb4 + "<font size=\"3\">a1" + blue + "&nbsp;</font>" + blue + "&amp;</font>Z</font><br>\n" + nb4 +
             "<font size=\"3\" color=\"#000000\">a&nbsp;b</font><br>\n"},
        {"custom paragraph tags: a = 1 highlights print and codes only",
         [] {
             // Custom tags also drop the four leading blanks and the font tag, so for codes a no
             // longer announces a colour but switches the highlighting: 1 marks the minus sign, 0
             // leaves it.
             zt_help_setstylehtmltag(ZT_HELP_CODES, "<pre>", "</pre>");
             zt_help_setstylehtmltag(ZT_HELP_WARNG, "<W>", "</W>");
             zt_help_paragraph(ZT_HELP_CODES, "a-b", 1, 0, 0, 0);
             zt_help_paragraph(ZT_HELP_CODES, "a-b", 0, 0, 0, 0);
             zt_help_paragraph(ZT_HELP_WARNG, "a-b", 1, 0, 0, 0);
         },
         "<pre>a" + blue + "-</font>b</pre><br>\n" + "<pre>a-b</pre><br>\n" + "<W>a-b</W><br>\n"},
        {"line breaks after a blank or comma past column 159",
         [] {
             zt_help_paragraph(ZT_HELP_COMNT, std::string(200, 'x').c_str(), 0, 0, 0, 0);
             // Column 159 gets no break, column 160 does.
             const std::string text = std::string(159, 'x') + " ," + std::string(158, 'y') + "  z";
             zt_help_paragraph(ZT_HELP_COMNT, text.c_str(), 0, 0, 0, 0);
         },
         nb4 + "<font size=\"3\" color=\"#000000\">" + std::string(200, 'x') + "</font><br>\n" + nb4 +
             "<font size=\"3\" color=\"#000000\">" + std::string(159, 'x') + "&nbsp;,<br>" + std::string(158, 'y') +
             "&nbsp;&nbsp;<br>z</font><br>\n"},
        {"horizontal lines and pictures",
         [] {
             zt_help_sethlinecolor("", 0, 1, 2, 3);
             zt_help_hline(kNo[0], kNo[1], kNo[2], kNo[3]);
             zt_help_hline(0, 4, 5, 6);
             // Once a picture is set, a line becomes that image and the call's colour no longer
             // shows; before that it is 80 equals signs.
             zt_help_sethlinecolor("line.png", 0, 1, 2, 3);
             zt_help_hline(0, 4, 5, 6);
             zt_help_pictr("p.png");
             zt_help_phtml("<b>raw</b>");
         },
         "<font size=\"3\" color=\"#010203\">" + std::string(80, '=') + "</font><br>\n" +
             "<font size=\"3\" color=\"#040506\">" + std::string(80, '=') + "</font><br>\n" +
             "<center><img SRC=\"line.png\" border=\"0\"></center><br>\n" +
             "<center><img SRC=\"p.png\" border=\"0\"></center><br>\n" + "<b>raw</b>\n"},
    };
}

TEST_F(HelpTest, HtmlDocuments)
{
    for (const HtmlRow& row : html_rows()) {
        SCOPED_TRACE(row.name);
        ptr_thelp = {};
        zt_help_htmlopen("doc.html", "Doc");
        EXPECT_EQ(ptr_thelp.flags, ZT_HELP_HTMLOPEN);
        row.steps();
        zt_help_htmlclose();
        EXPECT_EQ(ptr_thelp.flags, 0u);
        EXPECT_EQ(folder.read("doc.html"), header("Doc") + row.body + end());
    }
    EXPECT_TRUE(output().printed("Creating html document:\"doc.html\"..."));
}

TEST_F(HelpTest, HtmlHeaderColoursAndDefaultTitle)
{
    // The print style supplies the page's text colour, so 0x10, 0x20, 0x30 appear as 102030 in the
    // body tag.
    zt_help_setstylecolor(ZT_HELP_PRINT, 0, 0x10, 0x20, 0x30);
    zt_help_setbackgroundcolor(0, 0xff, 0xfe, 0xfd);
    zt_help_htmlopen("doc.html", "");
    zt_help_htmlclose();
    EXPECT_EQ(folder.read("doc.html"), header("Html4.01", "102030", "fffefd") + end());
}

TEST_F(HelpTest, HtmlIndexAndContentsFile)
{
    folder.write("help.vek", "old\n");
    zt_help_setflagcreateindex();
    // The index heading borrows the colour of level 1 titles, while its entries use the INDEX
    // style.
    zt_help_setstylecolor(ZT_HELP_TITL1, 0, 1, 2, 3);
    zt_help_setstylecolor(ZT_HELP_INDEX, 0, 4, 5, 6);
    zt_help_htmlsetcontent("help.vek");
    zt_help_htmlopen("doc.html", "Guide");
    zt_help_titl(0, "Intro", 0, 0, 0, 0);
    // Seventy lines pass the page length of 64, so the next title is listed on page 2.
    for (int i = 0; i < 70; i++)
        print("x");
    zt_help_titl(3, "a b.c", 0, 0, 0, 0);
    zt_help_htmlclose();

    // Dots here fill to 63 characters, two fewer than in a text document: 2 + 5 + 56 for Intro and
    // 8 + 5 + 50 for a b.c.
    const std::string indexed = "<center><b><i><u><font size=\"4\" color=\"#010203\">\nDocument index\n"
                                "</font></u></i></b></center><br><tt>\n"
                                "&nbsp;&nbsp;<a href=\"#0\"><font size=\"3\" color=\"040506\">Intro&nbsp;." +
                                std::string(56, '.') + ".&nbsp;1</font></a><br>\n" + repeat("&nbsp;", 8) +
                                "<a href=\"#1\"><font size=\"3\" color=\"040506\">a&nbsp;b.c&nbsp;." +
                                std::string(50, '.') + ".&nbsp;2</font></a><br>\n";
    const std::string document = folder.read("doc.html");
    // Guards the subtraction in the next check, which would wrap round to a huge position if the
    // document were shorter than the expected tail.
    ASSERT_GT(document.size(), indexed.size() + end().size());
    EXPECT_EQ(document.substr(document.size() - indexed.size() - end().size()), indexed + end());
    EXPECT_NE(document.find("<a name=\"1\"></a><h4>"), std::string::npos);
    // Each added line holds the title, the document's title, the level and the anchor number, and
    // the text already in the file stays in front.
    EXPECT_EQ(folder.read("help.vek"), "old\n"
                                       "  zt_help_content \"Intro\",\"Guide\",0,0\n"
                                       "  zt_help_content \"a b.c\",\"Guide\",3,1\n");

    // A second document appends its own lines; the index is left out with the flag cleared.
    zt_help_resetflagcreateindex();
    zt_help_htmlopen("two.html", "Two");
    zt_help_titl(1, "X", 0, 0, 0, 0);
    zt_help_htmlclose();
    EXPECT_EQ(folder.read("two.html"), header("Two") +
                                           "<a name=\"0\"></a><h2><center><b><u>\n<font size=\"5\" color=\"#000000\">X"
                                           "</font></u></b></center></h2>\n" +
                                           end());
    EXPECT_EQ(folder.read("help.vek"), "old\n"
                                       "  zt_help_content \"Intro\",\"Guide\",0,0\n"
                                       "  zt_help_content \"a b.c\",\"Guide\",3,1\n"
                                       "  zt_help_content \"X\",\"Two\",1,0\n");
}

TEST_F(HelpTest, ClosedDocumentsGetNothing)
{
    zt_help_titl(0, "A", 0, 0, 0, 0);
    print("x");
    zt_help_hline(0, 0, 0, 0);
    zt_help_textclose();
    zt_help_htmlclose();
    // Calls made without an open document must not leave entries that a later document would list.
    EXPECT_EQ(ptr_thelp.text.nbindex, 0);
    EXPECT_EQ(ptr_thelp.html.nbindex, 0);

    // Opening a document that is open finishes the earlier one first.
    zt_help_textopen("one.txt");
    print("one");
    zt_help_textopen("two.txt");
    print("two");
    zt_help_textclose();
    // one.txt has its index heading, so opening two.txt closed it properly and did not just drop
    // it.
    EXPECT_EQ(folder.read("one.txt"), "    one\n" + kIndexHeading);
    EXPECT_EQ(folder.read("two.txt"), "    two\n" + kIndexHeading);
}

// ---------------------------------------------------------------------------------------------
// Bindings

class HelpBindingTest : public HelpTest
{
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        zt_plugin_install();
    }
    void TearDown() override
    {
        zt_vek_pluginargumentend();
        zt_plugin_uninstall();
        HelpTest::TearDown();
    }
    static void arguments(const char* text, int a, int r, int g, int b)
    {
        // Slot 0 holds the text and slots 1 to 4 the colour as a, r, g, b, so a binding that takes
        // only a colour cannot be fed through here.
        zt_plugin_callbacksetvoidparameter(0, const_cast<char*>(text));
        const int colour[4] = {a, r, g, b};
        for (int i = 0; i < 4; i++)
            zt_plugin_callbacksetintparameter(i + 1, colour[i]);
    }
};

TEST_F(HelpBindingTest, InstallPublishesThe39BindingsInOrder)
{
    EXPECT_EQ(zt_help_ginstall(nullptr), 0);
    ASSERT_EQ(zt_plugin_callbackgetnbfunction(), 39);
    const std::pair<int, const char*> expected[] = {
        {0, "zt_help_setflagcreateindex"},
        {3, "zt_help_setprintcolor"},
        {4, "zt_help_setprinthtmltag"},
        {20, "zt_help_setwarnghtmltag"},
        {21, "zt_help_sethlinecolor"},
        {27, "zt_help_titl0"},
        {31, "zt_help_pictr"},
        {36, "zt_help_hline"},
        {38, "zt_help_phtml"},
    };
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    for (const auto& [index, text] : expected) {
        ASSERT_NE(zt_plugin_callbackgetindexedfunction(index, name, &function), nullptr);
        EXPECT_STREQ(name, text);
    }
    // After the loop, function still holds the entry fetched last, index 38, so phtml must stay at
    // the end of the expected list.
    EXPECT_EQ(function, reinterpret_cast<void*>(zt_ghelp_phtml));
}

TEST_F(HelpBindingTest, BindingsWriteTheDocument)
{
    zt_vek_pluginargumentbegin();
    arguments("doc.txt", 0, 0, 0, 0);
    EXPECT_EQ(zt_ghelp_textopen(), 0);
    arguments("Intro", 0, 0, 0, 0);
    EXPECT_EQ(zt_ghelp_titl0(), 0);
    arguments("a b", 0, 0, 0, 0);
    EXPECT_EQ(zt_ghelp_comnt(), 0);
    EXPECT_EQ(zt_ghelp_textclose(), 0);
    EXPECT_EQ(folder.read("doc.txt"), std::string(20, ' ') + "=====\n" + std::string(20, ' ') + "Intro\n" +
                                          std::string(20, ' ') + "=====\n    a b\n" + kIndexHeading + "  Intro ." +
                                          std::string(58, '.') + ". 1\n");
    // This binding takes no text, so its colour starts at slot 0 and not at slot 1, and a, r, g, b
    // must arrive as 1, 2, 3, 4.
    zt_plugin_callbacksetintparameter(0, 1);
    zt_plugin_callbacksetintparameter(1, 2);
    zt_plugin_callbacksetintparameter(2, 3);
    zt_plugin_callbacksetintparameter(3, 4);
    zt_ghelp_setcodescolor();
    const zt_thelpcolor& codes = ptr_thelp.style[ZT_HELP_CODES].color;
    EXPECT_EQ((std::vector<int>{codes.a, codes.r, codes.g, codes.b}), (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
