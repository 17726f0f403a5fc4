// The sample content's screens that show together with the HUD or a message
// box, read from their layouts as the game places them: no two clickable
// widgets shown at once overlap (the HUD's own buttons included), nothing a
// box shows covers its buttons or leaves its plate, and every caption fits
// its box in the game's font; every box a player reads hides what lies
// behind it, and every skip gauge stands framed right above its button.
// Read from the files alone, without the game.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CorvelView/GUI/Hud/hint_list_placement.h"

namespace {

std::string contentDir()
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    return std::string(source ? source : ".") + "/content/";
}

struct Rect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool meets(const Rect& o) const
    {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool inside(const Rect& o) const
    {
        return x >= o.x && y >= o.y && x + width <= o.x + o.width && y + height <= o.y + o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << r.name << " (" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

// A PNG's size from its header; 0 x 0 when unreadable.
std::pair<int, int> pictureSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return {0, 0};
    const auto be = [&](int at) { return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]); };
    return {be(16), be(20)};
}

// A PNG's pixels as RGBA, rows from the top; no pixels when unreadable.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int alpha(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
    int brightness(int x, int y) const
    {
        const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }
};

Pixels readPicture(const std::string& path)
{
    Pixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(rgba);
    return out;
}

std::unique_ptr<TiXmlDocument> readXml(const std::string& path)
{
    auto doc = std::make_unique<TiXmlDocument>();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    doc->Parse(text.str().c_str());
    return doc;
}

int intAttr(const TiXmlElement* e, const char* name)
{
    int value = 0;
    if (e)
        e->QueryIntAttribute(name, &value);
    return value;
}

// The game's strings ("a/b/c" is the "text" of <c> in <b> in <a>), with
// "\n" as a line break.
class Strings {
public:
    Strings() : doc_(readXml(contentDir() + "strings.xml")) {}
    std::string get(const std::string& key) const
    {
        const TiXmlElement* e = doc_->RootElement();
        std::stringstream parts(key);
        for (std::string part; e && std::getline(parts, part, '/');)
            e = e->FirstChildElement(part.c_str());
        const char* text = e ? e->Attribute("text") : nullptr;
        if (!text)
            return "";
        std::string out = text;
        for (size_t at = out.find("\\n"); at != std::string::npos; at = out.find("\\n", at))
            out.replace(at, 2, "\n");
        return out;
    }

private:
    std::unique_ptr<TiXmlDocument> doc_;
};

// DejaVu Sans at the sizes of the ".font" files, measured by FreeType as the
// game lays text out: whole-pixel advances, one line step per line.
class Measure {
public:
    Measure()
    {
        ok_ = FT_Init_FreeType(&library_) == 0 &&
              FT_New_Face(library_, (contentDir() + "fonts/dejavusans.ttf").c_str(), 0, &face_) == 0;
    }
    ~Measure()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    // The font's ascender: a text's position is its first baseline.
    int ascender(int size)
    {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(size));
        return int((face_->size->metrics.ascender + 32) >> 6);
    }
    // The widest line's width and the line count's height.
    std::pair<int, int> text(const std::string& text, int size)
    {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(size));
        int widest = 0, width = 0, lines = 1;
        for (const char c : text) {
            if (c == '\n') {
                ++lines;
                width = 0;
                continue;
            }
            if (FT_Load_Char(face_, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_DEFAULT) == 0)
                width += int((face_->glyph->advance.x + 32) >> 6);
            widest = std::max(widest, width);
        }
        return {widest, lines * int((face_->size->metrics.height + 32) >> 6)};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

// The pixel size of a ".font" file (path from the content folder).
int fontFileSize(const std::string& path)
{
    const auto doc = readXml(contentDir() + path);
    return doc->RootElement() ? intAttr(doc->RootElement()->FirstChildElement("ttf"), "size") : 0;
}

// The pixel size of a font of fonts/fonts.xml by its name.
int namedFontSize(const std::string& name)
{
    const auto doc = readXml(contentDir() + "fonts/fonts.xml");
    for (const TiXmlElement* e = doc->RootElement() ? doc->RootElement()->FirstChildElement("font") : nullptr; e;
         e = e->NextSiblingElement("font"))
        if (e->Attribute("name") && name == e->Attribute("name"))
            return fontFileSize(std::string(e->Attribute("file")) + ".font");
    return 0;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "a/b/../c" as "a/c".
std::string normal(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        if (part == ".." && !parts.empty())
            parts.pop_back();
        else if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

struct Caption {
    std::string name;
    std::string key;  // the string's key, empty for words written in the layout
    std::string text;
    int size = 0;
    Rect box;  // the label's width at its first baseline
    Rect on;   // the clickable it stands on, none (width 0 and no name) if none
    // Where its parent stands: a position the game gives the label is taken
    // from there.
    int parentX = 0, parentY = 0;
    std::string align = "left";  // how the words stand in a box with a width
};

// A GUI layout as the game places it: children stand relative to their
// parent; a button or check box is as large as its normal picture, an image
// as its picture.
class Layout {
public:
    explicit Layout(const std::string& path, const Strings& strings) : folder_(folderOf(path))
    {
        const auto doc = readXml(contentDir() + path);
        loaded = doc->RootElement() != nullptr;
        if (loaded)
            walk(*doc->RootElement(), 0, 0, strings);
    }
    bool loaded = false;
    std::map<std::string, Rect> clickables;
    std::map<std::string, Rect> images;
    // Each image's picture, from the content folder.
    std::map<std::string, std::string> imageFiles;
    std::vector<Caption> captions;
    // Each gauge (a progress indicator) as its last view shows it: full.
    std::map<std::string, Rect> fullGauges;
    // Buttons, check boxes and images whose picture is not there.
    std::vector<std::string> unsized;

    // The clickables whose ids pass the test.
    std::vector<Rect> clickablesWhere(const std::function<bool(const std::string&)>& keep) const
    {
        std::vector<Rect> out;
        for (const auto& [id, rect] : clickables)
            if (keep(id))
                out.push_back(rect);
        return out;
    }

private:
    void walk(const TiXmlElement& parent, int ox, int oy, const Strings& strings, const Rect& on = Rect{})
    {
        for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string tag = e->Value();
            if (tag != "button" && tag != "checkbox" && tag != "image" && tag != "label" && tag != "group" &&
                tag != "progress")
                continue;
            const TiXmlElement* position = e->FirstChildElement("position");
            Rect r;
            r.name = e->Attribute("id") ? e->Attribute("id") : tag;
            r.x = ox + intAttr(position, "x");
            r.y = oy + intAttr(position, "y");
            const TiXmlElement* picture = nullptr;
            if (tag == "button" || tag == "checkbox") {
                const TiXmlElement* view = e->FirstChildElement("view");
                picture = view ? view->FirstChildElement("normal") : nullptr;
            } else if (tag == "image") {
                picture = e->FirstChildElement("file");
            }
            if (picture && picture->Attribute("src")) {
                if (tag == "image")
                    imageFiles[r.name] = resolved(picture->Attribute("src"));
                const auto [w, h] = pictureSize(contentDir() + resolved(picture->Attribute("src")));
                r.width = w;
                r.height = h;
            }
            const bool clickable = tag == "button" || tag == "checkbox";
            if ((clickable || tag == "image") && (r.width <= 0 || r.height <= 0))
                unsized.push_back(r.name + " (" + (picture && picture->Attribute("src") ? picture->Attribute("src") : "no picture") + ")");
            if (clickable)
                clickables[r.name] = r;
            else if (tag == "image")
                images[r.name] = r;
            else if (tag == "label")
                captions.push_back(caption(*e, r, strings, on, ox, oy));
            else if (tag == "progress")
                fullGauges[r.name] = full(*e, r);
            walk(*e, r.x, r.y, strings, clickable ? r : on);
        }
    }

    // A progress indicator at its last view: the view's size in place of the
    // widget's where it gives one.
    static Rect full(const TiXmlElement& progress, Rect r)
    {
        const TiXmlElement* size = progress.FirstChildElement("size");
        if (size) {
            size->QueryIntAttribute("width", &r.width);
            size->QueryIntAttribute("height", &r.height);
        }
        const TiXmlElement* views = progress.FirstChildElement("views");
        const TiXmlElement* last = nullptr;
        for (const TiXmlElement* v = views ? views->FirstChildElement("view") : nullptr; v;
             v = v->NextSiblingElement("view"))
            if (!last || intAttr(v, "progress") >= intAttr(last, "progress"))
                last = v;
        if (last) {
            last->QueryIntAttribute("width", &r.width);
            last->QueryIntAttribute("height", &r.height);
        }
        return r;
    }

    Caption caption(const TiXmlElement& label, Rect r, const Strings& strings, const Rect& on, int ox, int oy) const
    {
        Caption c;
        c.on = on;
        c.parentX = ox;
        c.parentY = oy;
        const TiXmlElement* align = label.FirstChildElement("align");
        if (align && align->Attribute("hor"))
            c.align = align->Attribute("hor");
        r.width = intAttr(label.FirstChildElement("size"), "width");
        const TiXmlElement* text = label.FirstChildElement("text");
        std::string words = text && text->GetText() ? text->GetText() : "";
        if (words.size() > 4 && words.compare(0, 2, "$(") == 0) {
            c.key = words.substr(2, words.size() - 4);
            words = strings.get(c.key);
        }
        c.name = r.name;
        c.text = words;
        const std::string font = text && text->Attribute("font") ? text->Attribute("font") : "";
        c.size = font.find(".font") != std::string::npos ? fontFileSize(resolved(font)) : namedFontSize(font);
        c.box = r;
        return c;
    }

    // A path of the layout: from the content folder when it starts with "/",
    // else from the layout's folder.
    std::string resolved(const std::string& path) const
    {
        return normal(path.compare(0, 1, "/") == 0 ? path : folder_ + path);
    }

    std::string folder_;
};

// Every pair of the rectangles that intersect, one per line, and every
// rectangle without a size (its picture not found), which could not be told
// apart from anything.
std::string overlaps(const std::vector<Rect>& rects)
{
    std::stringstream out;
    for (const Rect& r : rects)
        if (r.width <= 0 || r.height <= 0)
            out << "\n  " << r << " has no size";
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (rects[i].meets(rects[j]))
                out << "\n  " << rects[i] << " and " << rects[j];
    return out.str();
}

// The names of a layout's pictures that are not there, one per line.
std::string unsized(const Layout& layout)
{
    std::string out;
    for (const std::string& name : layout.unsized)
        out += "\n  " + name;
    return out;
}

// The 1024 x 768 picture the game draws in.
const Rect kScreen{"the screen", 0, 0, 1024, 768};

class SampleLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(measure_.ok()) << "no font at " << contentDir() << "fonts/dejavusans.ttf";
        ASSERT_TRUE(hud_.loaded);
    }

    // The HUD's buttons that show in a level whatever else is open; the hint
    // list's are its own screen.
    std::vector<Rect> hudButtons() const
    {
        return hud_.clickablesWhere([](const std::string& id) { return !isHintList(id); });
    }
    static bool isHintList(const std::string& id)
    {
        return id.rfind("button_hint", 0) == 0 || id == "close_hint_list";
    }

    // Where the words of a text stand whose first baseline is at the box's
    // top: from the ascender above it, one line step per line.
    Rect drawn(Rect box, const std::string& text, int size)
    {
        const auto [width, height] = measure_.text(text, size);
        box.y -= measure_.ascender(size);
        box.width = std::max(box.width, width);
        box.height = height;
        return box;
    }

    // Each caption's string there and, measured in its font, no wider than
    // its label's box; a label without a width grows with its text, which
    // then stays on the screen and on the button it stands on.  A label
    // without text is filled by the game (and checked where the game fills
    // it).  Every picture of the layout is there.
    void expectCaptionsFit(const Layout& layout, const std::string& what)
    {
        EXPECT_EQ(unsized(layout), "") << what << ": pictures not found";
        for (const Caption& c : layout.captions) {
            EXPECT_TRUE(c.key.empty() || !c.text.empty()) << what << ": no string " << c.key;
            if (c.text.find_first_not_of(" ") == std::string::npos)
                continue;
            EXPECT_GT(c.size, 0) << what << ": caption " << c.name << " has no font";
            if (c.size <= 0)
                continue;
            if (c.box.width > 0) {
                EXPECT_LE(measure_.text(c.text, c.size).first, c.box.width)
                    << what << ": \"" << c.text << "\" is wider than " << c.box;
                continue;
            }
            const Rect words = drawn(c.box, c.text, c.size);
            EXPECT_TRUE(words.inside(kScreen)) << what << ": \"" << c.text << "\" at " << words << " leaves the screen";
            if (!c.on.name.empty())
                EXPECT_TRUE(words.inside(c.on)) << what << ": \"" << c.text << "\" at " << words << " leaves " << c.on;
        }
    }

    Strings strings_;
    Measure measure_;
    Layout hud_{"gui/hud/hud.gui", strings_};
};

// The journal over a level, with the HUD below it; its record's picture
// stands clear of the caption under it.
TEST_F(SampleLayouts, TheJournalsButtonsAndRecordsStandClearOfEachOtherAndOfTheHud)
{
    const Layout journal("gui/journal/base.gui", strings_);
    ASSERT_TRUE(journal.loaded);
    std::vector<Rect> shown = hudButtons();
    for (const auto& [id, rect] : journal.clickables)
        shown.push_back(rect);
    EXPECT_EQ(overlaps(shown), "") << "clickable widgets of the journal and the HUD overlap";
    expectCaptionsFit(journal, "journal");

    const Layout record("gui/journal/records/glue.gui", strings_);
    ASSERT_TRUE(record.loaded);
    expectCaptionsFit(record, "the glue's record");
    for (const auto& [id, picture] : record.images)
        for (const Caption& c : record.captions) {
            // A line's gap on each side: the picture does not touch the words.
            const Rect caption = drawn(c.box, c.text, c.size);
            const Rect margin{picture.name, picture.x - 8, picture.y - 8, picture.width + 16, picture.height + 16};
            EXPECT_FALSE(margin.meets(caption)) << picture << " touches the caption " << caption;
        }
}

// The hints the content can offer: the keys of its scripts' SetHintEnabled
// calls and of the journal script's table rows (a row opens with its title
// key), sorted.
std::vector<std::string> offeredHints()
{
    std::vector<std::string> keys;
    const std::regex call(R"(SetHintEnabled\(\s*'([^']+)'|\{\s*'(journal/hints/[^']+)')");
    for (const auto& file : std::filesystem::recursive_directory_iterator(contentDir())) {
        if (file.path().extension() != ".lua")
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string script = text.str();
        for (std::sregex_iterator m(script.begin(), script.end(), call), end; m != end; ++m) {
            const std::string key = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The hint list opens over the HUD where the game puts it (its own
// placement, from the bottom left corner that journal_settings.xml gives and
// the labels measured in their font), with every hint the content offers
// listed: each row's words lie within its click area, the rows, the close and
// the HUD's buttons stand apart, the title's row (its words where the game
// draws them, through the row that holds the title) stands above the rows,
// centred over the widest, inside the list's frame, and nothing leaves the
// screen.
TEST_F(SampleLayouts, TheHintListsRowsStandWhereTheGameDrawsThemClearOfEachOtherAndOfTheHud)
{
    expectCaptionsFit(hud_, "HUD");
    const auto settings = readXml(contentDir() + "gui/journal/journal_settings.xml");
    const TiXmlElement* root = settings->RootElement();
    ASSERT_NE(root, nullptr);
    const int x = intAttr(root->FirstChildElement("hint_list_left_bottom_x"), "x");
    const int y = intAttr(root->FirstChildElement("hint_list_left_bottom_y"), "y");
    const int step = intAttr(root->FirstChildElement("hint_list_step"), "step");
    const auto label = [&](const std::string& id) {
        for (const Caption& c : hud_.captions)
            if (c.name == id)
                return c;
        ADD_FAILURE() << "hud.gui has no label " << id;
        return Caption{};
    };

    const std::vector<std::string> hints = offeredHints();
    ASSERT_GE(hints.size(), 2u) << "the content offers fewer hints than the sample episode";
    ASSERT_LE(hints.size(), 10u) << "the list has ten rows";
    std::vector<HintList::Label> measured;
    std::vector<Caption> rows;
    for (size_t i = 0; i < hints.size(); ++i) {
        Caption row = label("label_hint" + std::to_string(i));
        row.text = strings_.get(hints[i]);
        EXPECT_FALSE(row.text.empty()) << "no string " << hints[i];
        ASSERT_GT(row.size, 0) << row.name << " has no font";
        const auto [w, h] = measure_.text(row.text, row.size);
        measured.push_back(HintList::Label{w, h, true});
        rows.push_back(row);
    }
    const Caption title = label("hints_list_title");
    const std::string heading = strings_.get("journal/hint_list_title_hints_not_empty");
    ASSERT_GT(title.size, 0);
    const auto [titleWidth, titleHeight] = measure_.text(heading, title.size);
    ASSERT_EQ(hud_.clickables.count("close_hint_list"), 1u);
    Rect close = hud_.clickables.at("close_hint_list");
    const HintList::Placement placed =
        HintList::Place(x, y, step, measured, HintList::Label{titleWidth, titleHeight, true}, close.width);
    ASSERT_EQ(placed.rows.size(), hints.size());

    std::vector<Rect> shown = hudButtons();
    std::vector<Rect> areas;
    for (size_t i = 0; i < hints.size(); ++i) {
        // The button stands where the list puts it, its click area sized to
        // its label; the label stands where hud.gui puts it on its button.
        const Rect area{"hint row " + hints[i], placed.rows[i].x, placed.rows[i].y, placed.masks[i].width,
                        placed.masks[i].height};
        shown.push_back(area);
        areas.push_back(area);
        const Caption& row = rows[i];
        const Rect drawnWords = drawn(Rect{row.text, area.x + row.box.x - row.on.x, area.y + row.box.y - row.on.y, 0, 0},
                                      row.text, row.size);
        EXPECT_TRUE(drawnWords.inside(area)) << drawnWords << " is drawn off its click area " << area;
        EXPECT_TRUE(area.inside(kScreen)) << area << " leaves the screen";
    }
    // The title's position is taken from the row that holds it.
    const Rect titleWords =
        drawn(Rect{heading, title.parentX + placed.title.x, title.parentY + placed.title.y, 0, 0}, heading, title.size);
    EXPECT_TRUE(titleWords.inside(kScreen)) << titleWords << " leaves the screen";
    const Rect frame{"the list's frame", placed.left, placed.top, placed.right - placed.left,
                     placed.bottom - placed.top};
    EXPECT_TRUE(frame.inside(kScreen)) << frame << " leaves the screen";
    EXPECT_TRUE(titleWords.inside(frame)) << "the list's title " << titleWords << " leaves " << frame;
    // Centred over the widest row: as much frame on either side of it.
    EXPECT_LE(std::abs((titleWords.x - frame.x) - (frame.x + frame.width - titleWords.x - titleWords.width)), 1)
        << "the list's title " << titleWords << " is not centred in " << frame;
    // The frame as drawn: its left pieces stand left of its left edge, its
    // right pieces right of its right edge; the title stands in the middle of
    // it however wide the rows are.
    const int leftPiece = pictureSize(contentDir() + "gui/journal/hintlist/ttips_l.png").first;
    const int rightPiece = pictureSize(contentDir() + "gui/journal/hintlist/ttips_r.png").first;
    ASSERT_GT(leftPiece, 0);
    ASSERT_GT(rightPiece, 0);
    for (const int rowWidth : {titleWidth / 2, titleWidth + 40, 240, 520}) {
        std::vector<HintList::Label> rowsOfWidth(measured.size(), HintList::Label{rowWidth, measured[0].height, true});
        const HintList::Placement wide =
            HintList::Place(x, y, step, rowsOfWidth, HintList::Label{titleWidth, titleHeight, true}, close.width);
        const Rect drawnFrame{"the list's drawn frame", wide.left - leftPiece, wide.top,
                              wide.right + rightPiece - (wide.left - leftPiece), wide.bottom - wide.top};
        const int titleLeft = title.parentX + wide.title.x;
        EXPECT_LE(std::abs((titleLeft - drawnFrame.x) - (drawnFrame.x + drawnFrame.width - titleLeft - titleWidth)), 1)
            << "with rows " << rowWidth << " wide the list's title at x " << titleLeft << " (" << titleWidth
            << " wide) is not centred in " << drawnFrame;
    }
    // Above every row.
    for (const Rect& area : areas)
        EXPECT_LE(titleWords.y + titleWords.height, area.y) << "the list's title " << titleWords << " is not above " << area;

    close.x = placed.close.x;
    close.y = placed.close.y;
    shown.push_back(close);
    EXPECT_EQ(overlaps(shown), "") << "clickable widgets of the hint list and the HUD overlap";
    for (const Rect& r : shown)
        EXPECT_FALSE(titleWords.meets(r)) << "the list's title " << titleWords << " covers " << r;
}

// Every message box the content lists (the rewards and the final box among
// them), as shown over a level: its buttons apart from each other and from
// the HUD's, its texts and pictures on its plate and off its buttons, each
// text within its box in the box's font, and the buttons' captions within
// theirs.
TEST_F(SampleLayouts, EachMessageBoxKeepsItsTextsPicturesAndButtonsApartAndOnItsPlate)
{
    const Layout buttons("gui/messagebox/buttons.gui", strings_);
    ASSERT_TRUE(buttons.loaded);
    expectCaptionsFit(buttons, "message box buttons");
    const auto list = readXml(contentDir() + "gui/messagebox/message_boxes_list.xml");
    ASSERT_NE(list->RootElement(), nullptr);
    int boxes = 0;
    for (const TiXmlElement* box = list->RootElement()->FirstChildElement("box"); box;
         box = box->NextSiblingElement("box"), ++boxes) {
        const std::string type = box->Attribute("type") ? box->Attribute("type") : "";
        SCOPED_TRACE("box \"" + type + "\"");
        const TiXmlElement* background = box->FirstChildElement("background");
        ASSERT_NE(background, nullptr);
        Rect plate{"plate", intAttr(background, "x"), intAttr(background, "y"), 0, 0};
        std::tie(plate.width, plate.height) = pictureSize(contentDir() + background->Attribute("src"));
        ASSERT_GT(plate.width, 0) << background->Attribute("src");

        std::vector<Rect> shownButtons;
        if (const TiXmlElement* listed = box->FirstChildElement("buttons"))
            for (const TiXmlElement* b = listed->FirstChildElement("button"); b; b = b->NextSiblingElement("button")) {
                const auto found = buttons.clickables.find(b->Attribute("id") ? b->Attribute("id") : "");
                ASSERT_NE(found, buttons.clickables.end()) << "no button " << b->Attribute("id");
                shownButtons.push_back(found->second);
                EXPECT_TRUE(found->second.inside(plate)) << found->second << " leaves the " << plate;
            }
        std::vector<Rect> shown = shownButtons;
        for (const Rect& hud : hudButtons()) {
            shown.push_back(hud);
            // The box is drawn over the level: the HUD's buttons stay in sight.
            EXPECT_FALSE(plate.meets(hud)) << "the " << plate << " covers the HUD's " << hud;
        }
        EXPECT_EQ(overlaps(shown), "") << "clickable widgets of the box and the HUD overlap";

        std::vector<Rect> covering;
        if (const TiXmlElement* texts = box->FirstChildElement("texts"))
            for (const TiXmlElement* t = texts->FirstChildElement("text"); t; t = t->NextSiblingElement("text")) {
                const std::string key = t->FirstChildElement("key")->Attribute("value");
                const std::string words = strings_.get(key);
                EXPECT_FALSE(words.empty()) << "no string " << key;
                const int size = namedFontSize(t->FirstChildElement("font")->Attribute("name"));
                ASSERT_GT(size, 0) << key;
                const TiXmlElement* position = t->FirstChildElement("position");
                const TiXmlElement* sized = t->FirstChildElement("size");
                // The position is the first line's baseline.
                const Rect area{key, intAttr(position, "x"), intAttr(position, "y") - measure_.ascender(size),
                                intAttr(sized, "width"), intAttr(sized, "height")};
                const auto [width, height] = measure_.text(words, size);
                EXPECT_LE(width, area.width) << "\"" << words << "\" is wider than " << area;
                EXPECT_LE(height, area.height + 4) << "\"" << words << "\" is taller than " << area;
                covering.push_back(drawn(Rect{key, area.x, area.y + measure_.ascender(size), area.width, 0}, words, size));
            }
        if (const TiXmlElement* pictures = box->FirstChildElement("pictures"))
            for (const TiXmlElement* p = pictures->FirstChildElement("picture"); p;
                 p = p->NextSiblingElement("picture")) {
                Rect r{p->Attribute("src"), intAttr(p, "x"), intAttr(p, "y"), 0, 0};
                std::tie(r.width, r.height) = pictureSize(contentDir() + p->Attribute("src"));
                EXPECT_GT(r.width, 0) << "no picture " << r.name;
                covering.push_back(r);
            }
        for (const Rect& r : covering) {
            EXPECT_TRUE(r.inside(plate)) << r << " leaves the " << plate;
            for (const Rect& b : shownButtons)
                EXPECT_FALSE(r.meets(b)) << r << " covers " << b;
        }
    }
    EXPECT_GT(boxes, 10);
}

// The profiles list's note, which says why a full list makes no new
// profile, stands on the panel under its buttons, clear of every one.
TEST_F(SampleLayouts, TheProfilesListsNoteStandsOnItsPanelUnderItsButtons)
{
    const Layout list("gui/profiles/profiles_list.gui", strings_);
    ASSERT_TRUE(list.loaded);
    ASSERT_EQ(list.images.count("profiles_list_background"), 1u);
    const Rect panel = list.images.at("profiles_list_background");
    const auto note = std::find_if(list.captions.begin(), list.captions.end(),
                                   [](const Caption& c) { return c.name == "profiles_list_note"; });
    ASSERT_NE(note, list.captions.end());
    const std::string words = strings_.get("profiles/list_full");
    ASSERT_FALSE(words.empty());
    const int left = note->box.x + (note->box.width - measure_.text(words, note->size).first) / 2;
    const Rect drawnWords = drawn(Rect{"the note", left, note->box.y, 0, 0}, words, note->size);
    EXPECT_TRUE(drawnWords.inside(panel)) << drawnWords << " leaves the " << panel;
    for (const auto& [id, button] : list.clickables)
        EXPECT_FALSE(drawnWords.meets(button)) << drawnWords << " covers " << button;
}

// The plague-rat panel over a level, with the keeper's remark (its frame
// and its dialog button, where the remark's variant puts them) and the HUD.
TEST_F(SampleLayouts, TheRatPanelsCloseStandsClearOfTheKeepersRemarkAndTheHud)
{
    const Layout rat("gui/rat/rat.gui", strings_);
    ASSERT_TRUE(rat.loaded);
    ASSERT_EQ(rat.clickables.count("close_button"), 1u);
    std::vector<Rect> shown = hudButtons();
    for (const auto& [id, rect] : rat.clickables)
        shown.push_back(rect);

    const auto config = readXml(contentDir() + "gui/reactivetext/config.xml");
    const TiXmlElement* variant = nullptr;
    for (const TiXmlElement* v = config->RootElement()->FirstChildElement("variants")->FirstChildElement("variant");
         v; v = v->NextSiblingElement("variant"))
        if (v->Attribute("name") && std::string(v->Attribute("name")) == "reactive_corvel")
            variant = v;
    ASSERT_NE(variant, nullptr);
    const TiXmlElement* position = variant->FirstChildElement("position");
    Rect frame{"remark frame", intAttr(position, "x"), intAttr(position, "y"), 0, 0};
    std::tie(frame.width, frame.height) =
        pictureSize(contentDir() + "gui/reactivetext/" + variant->FirstChildElement("background")->Attribute("src"));
    ASSERT_GT(frame.width, 0);
    shown.push_back(frame);
    const TiXmlElement* button = variant->FirstChildElement("button");
    ASSERT_NE(button, nullptr);
    const Layout dialog("gui/reactivetext/buttons.gui", strings_);
    ASSERT_TRUE(dialog.loaded);
    expectCaptionsFit(dialog, "the remark's buttons");
    // Only one of the two shows at a time, at the variant's place.
    Rect close = dialog.clickables.at("dialog_close");
    close.x = intAttr(button, "x");
    close.y = intAttr(button, "y");
    shown.push_back(close);
    EXPECT_EQ(overlaps(shown), "") << "clickable widgets of the rat panel, the remark and the HUD overlap";
    // The remark stands off the panel altogether.
    ASSERT_EQ(rat.images.count("rat_panel"), 1u);
    EXPECT_FALSE(frame.meets(rat.images.at("rat_panel"))) << frame << " covers the " << rat.images.at("rat_panel");
    EXPECT_FALSE(close.meets(rat.images.at("rat_panel"))) << close << " covers the " << rat.images.at("rat_panel");
    // Its words (what it is for, each ingredient's name and state, its foot)
    // are strings of the game and fit their places.
    EXPECT_GE(rat.captions.size(), 16u) << "the rat panel says too little";
    expectCaptionsFit(rat, "the rat panel");
}

// Every puzzle's skip button wears the one shared look and says "Skip" within
// its plate.
TEST_F(SampleLayouts, EveryPuzzlesSkipButtonSaysSkipInTheSharedLook)
{
    for (const char* puzzle : {"fivedollarbill", "secretmessage", "skeletonhieroglyph", "barkingdog"}) {
        const Layout skip(std::string("episode01/minigames/") + puzzle + "/skip.gui", strings_);
        ASSERT_TRUE(skip.loaded) << puzzle;
        ASSERT_EQ(skip.clickables.count("skip_button"), 1u) << puzzle;
        const Rect button = skip.clickables.at("skip_button");
        EXPECT_EQ(button.width, 100) << puzzle << ": not the shared skip button";
        ASSERT_EQ(skip.captions.size(), 1u) << puzzle;
        EXPECT_EQ(skip.captions[0].text, "Skip") << puzzle;
        // Where the word is drawn: centred in its label's box, which stands
        // on the button; its middle is the button's, and it lies within the
        // button's height.
        const Caption& word = skip.captions[0];
        const auto [width, height] = measure_.text(word.text, word.size);
        const int left = word.align == "center" ? word.box.x + (word.box.width - width) / 2 : word.box.x;
        const Rect drawnWord = drawn(Rect{word.text, left, word.box.y, width, 0}, word.text, word.size);
        EXPECT_LE(std::abs(2 * drawnWord.x + drawnWord.width - (2 * button.x + button.width)), 2)
            << puzzle << ": " << drawnWord << " is not centred on " << button;
        EXPECT_TRUE(drawnWord.inside(button)) << puzzle << ": " << drawnWord << " leaves " << button;
        expectCaptionsFit(skip, puzzle);
    }
}

// Every skip gauge is framed, as wide as its button and right above it, in
// the same place against its button in every puzzle: full, its bar lies in
// the frame and stops short of the frame's bright full mark, which stays in
// sight at the bar's end.
TEST_F(SampleLayouts, EveryPuzzlesSkipGaugeStandsFramedRightAboveItsSkip)
{
    std::vector<std::pair<int, int>> offsets;
    for (const char* puzzle : {"fivedollarbill", "secretmessage", "skeletonhieroglyph", "barkingdog"}) {
        SCOPED_TRACE(puzzle);
        const Layout skip(std::string("episode01/minigames/") + puzzle + "/skip.gui", strings_);
        ASSERT_TRUE(skip.loaded);
        EXPECT_EQ(unsized(skip), "");
        ASSERT_EQ(skip.clickables.count("skip_button"), 1u);
        ASSERT_EQ(skip.fullGauges.count("skip_progress"), 1u);
        ASSERT_EQ(skip.images.count("skip_gauge_frame"), 1u) << "the gauge has no frame";
        const Rect button = skip.clickables.at("skip_button");
        const Rect bar = skip.fullGauges.at("skip_progress");
        const Rect frame = skip.images.at("skip_gauge_frame");
        ASSERT_GT(bar.width * bar.height, 0) << bar << " shows nothing when full";
        EXPECT_TRUE(bar.inside(frame)) << "the full " << bar << " leaves its " << frame;
        EXPECT_EQ(frame.x, button.x) << frame << " does not line up with " << button;
        EXPECT_EQ(frame.width, button.width) << frame << " is not as wide as " << button;
        const int gap = button.y - (frame.y + frame.height);
        EXPECT_TRUE(gap >= 0 && gap <= 12) << frame << " does not stand right above " << button;
        offsets.emplace_back(frame.x - button.x, frame.y - button.y);

        // The full mark: the frame's columns right of the full bar, at the
        // bar's rows, hold a bright line across the dark trough.
        const Pixels picture = readPicture(contentDir() + "gui/skip/skip_gauge_frame.png");
        ASSERT_EQ(picture.width, frame.width);
        const int markFrom = bar.x + bar.width - frame.x;
        int markColumns = 0;
        for (int x = markFrom; x < picture.width; ++x) {
            bool bright = true;
            for (int y = bar.y - frame.y; y < bar.y - frame.y + bar.height; ++y)
                bright = bright && picture.alpha(x, y) == 255 && picture.brightness(x, y) >= 200;
            markColumns += bright;
        }
        EXPECT_GE(markColumns, 2) << "no full mark in sight right of the full " << bar;
        EXPECT_LE(picture.brightness(bar.x - frame.x + bar.width / 2, bar.y - frame.y + bar.height / 2), 80)
            << "the empty trough is not dark";
    }
    for (const auto& offset : offsets)
        EXPECT_EQ(offset, offsets.front()) << "the gauges stand differently against their buttons";
}

// The pictures behind what a player reads: within their rounded rims
// (`rim` pixels) not a pixel lets what lies behind them show through.
TEST_F(SampleLayouts, EveryBoxAPlayerReadsHidesWhatLiesBehindIt)
{
    std::vector<std::pair<std::string, int>> plates;
    const auto list = readXml(contentDir() + "gui/messagebox/message_boxes_list.xml");
    ASSERT_NE(list->RootElement(), nullptr);
    for (const TiXmlElement* box = list->RootElement()->FirstChildElement("box"); box;
         box = box->NextSiblingElement("box"))
        plates.emplace_back(box->FirstChildElement("background")->Attribute("src"), 20);
    const auto reactive = readXml(contentDir() + "gui/reactivetext/config.xml");
    ASSERT_NE(reactive->RootElement(), nullptr);
    for (const TiXmlElement* v = reactive->RootElement()->FirstChildElement("variants")->FirstChildElement("variant");
         v; v = v->NextSiblingElement("variant"))
        plates.emplace_back(std::string("gui/reactivetext/") + v->FirstChildElement("background")->Attribute("src"), 14);
    // The tutorial card, the HUD's tooltip, the map's region pages and the
    // hint list's ground, which the HUD tiles under the rows.
    for (const auto& plate : std::vector<std::pair<std::string, int>>{
             {"gui/tutorial/frame.png", 20},
             {"gui/hud/tooltip_background.png", 12},
             {"gui/mini-map/region_brindle.png", 20},
             {"gui/mini-map/region_old_marrow.png", 20},
             {"gui/journal/hintlist/ttips_texture.png", 0}})
        plates.push_back(plate);
    std::sort(plates.begin(), plates.end());
    plates.erase(std::unique(plates.begin(), plates.end()), plates.end());
    for (const auto& [path, rim] : plates) {
        const Pixels picture = readPicture(contentDir() + path);
        ASSERT_GT(picture.width, 2 * rim) << "no picture " << path;
        int seeThrough = 0, lowest = 255;
        for (int y = rim; y < picture.height - rim; ++y)
            for (int x = rim; x < picture.width - rim; ++x)
                if (picture.alpha(x, y) < 255) {
                    ++seeThrough;
                    lowest = std::min(lowest, picture.alpha(x, y));
                }
        EXPECT_EQ(seeThrough, 0) << path << " lets what lies behind it through, down to alpha " << lowest;
    }
}

// Each hidden-object scene's list of what is left to find, its rows where
// the scene writes them (columns at x 235, 430 and 625, three a row; the
// first baseline at y 685, 23 further each row) in the scene's font for what
// is still to find, each name with the count left: no word meets a button of
// the scene's HUD, and wherever a word lies over the HUD's strip the strip is
// clear there, since the HUD is drawn over the scene.
TEST_F(SampleLayouts, EveryHiddenObjectListStandsClearOfTheHud)
{
    const Layout hud("gui/hud/hud_hob.gui", strings_);
    ASSERT_TRUE(hud.loaded);
    ASSERT_EQ(hud.images.count("hud_strip"), 1u);
    const Rect strip = hud.images.at("hud_strip");
    const Pixels stripPixels = readPicture(contentDir() + hud.imageFiles.at("hud_strip"));
    ASSERT_EQ(stripPixels.width, strip.width);
    const int columns[3] = {235, 430, 625};
    int scenes = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(contentDir() + "episode01/hiddenobjects")) {
        if (file.path().extension() != ".xml")
            continue;
        const auto doc = readXml(file.path().string());
        const TiXmlElement* hob = doc->RootElement();
        if (!hob || std::string(hob->Value()) != "hob")
            continue;
        ++scenes;
        SCOPED_TRACE(file.path().filename().string());
        const int size = namedFontSize(hob->Attribute("not_found_font") ? hob->Attribute("not_found_font") : "");
        ASSERT_GT(size, 0) << "no font for what is still to find";
        // Each object's label as the list first shows it, by group.
        std::map<std::string, std::string> labels;
        std::map<std::string, std::vector<std::string>> groups;
        for (const TiXmlElement* group = hob->FirstChildElement("groups")->FirstChildElement(); group;
             group = group->NextSiblingElement())
            for (const TiXmlElement* o = group->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                const std::string name = o->Attribute("name");
                const int count = o->FirstChildElement("part_quantity") ? intAttr(o->FirstChildElement("part_quantity"), "value") : 1;
                const int dragged = o->FirstChildElement("requires_drag") ? intAttr(o->FirstChildElement("requires_drag"), "value") : 0;
                std::string text = strings_.get(name);
                if (count >= 2)
                    text += " (" + std::to_string(count - dragged) + ")";
                labels[name] = text;
                groups[group->Value()].push_back(name);
            }
        for (const TiXmlElement* round = hob->FirstChildElement("rounds")->FirstChildElement("round"); round;
             round = round->NextSiblingElement("round")) {
            int slot = 0;
            for (const TiXmlElement* s = round->FirstChildElement("slot"); s; s = s->NextSiblingElement("slot"), ++slot) {
                // A slot drawn from its group: the group's widest label.
                std::string text;
                if (s->Attribute("object"))
                    text = labels[s->Attribute("object")];
                else
                    for (const std::string& name : groups[s->Attribute("group") ? s->Attribute("group") : ""])
                        if (measure_.text(labels[name], size).first > measure_.text(text, size).first)
                            text = labels[name];
                if (text.empty())
                    continue;
                const Rect words = drawn(Rect{text, columns[slot % 3], 685 + 23 * (slot / 3), 0, 0}, text, size);
                EXPECT_TRUE(words.inside(kScreen)) << words << " leaves the screen";
                for (const auto& [id, button] : hud.clickables)
                    EXPECT_FALSE(words.meets(button)) << words << " lies under the HUD's " << button;
                int covered = 0;
                for (int y = std::max(words.y, strip.y); y < std::min(words.y + words.height, strip.y + strip.height); ++y)
                    for (int x = std::max(words.x, strip.x); x < std::min(words.x + words.width, strip.x + strip.width); ++x)
                        covered += stripPixels.alpha(x - strip.x, y - strip.y) > 0;
                EXPECT_EQ(covered, 0) << "the HUD's " << strip << " covers " << covered << " pixels of " << words;
            }
        }
    }
    EXPECT_GE(scenes, 1) << "no hidden-object scene in the content";
}

// The map's pages: each header, location and region button carries its
// name, within its plate.
TEST_F(SampleLayouts, TheMapsPinsCarryTheirNamesWithinTheirPlates)
{
    for (const char* page : {"gui/mini-map/map.gui", "gui/mini-map/old_marrow.gui", "gui/mini-map/brindle.gui"}) {
        const Layout layout(page, strings_);
        ASSERT_TRUE(layout.loaded) << page;
        expectCaptionsFit(layout, page);
        for (const auto& [id, rect] : layout.clickables) {
            bool named = false;
            for (const Caption& c : layout.captions)
                named = named || drawn(c.box, c.text, c.size).inside(rect);
            EXPECT_TRUE(named) << page << ": " << rect << " has no name on it";
        }
    }
}

}  // namespace
