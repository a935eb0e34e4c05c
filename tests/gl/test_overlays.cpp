// The panel, the title screen and the cursor, read back from real pixels.
// Most tests swap a sheet of known texels in for the icons or the font, so
// that they hold whatever the program's pictures look like.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Scene.h"
#include "graphics/UnitTex.h"
#include "panel/ControlPanel.h"
#include "panel/Overlays.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "tests/support/GlFixture.h"

namespace {

// Slots 8 and 9 are generated at start-up and never loaded by the program.
constexpr int32_t SlotCellSheet = 8, SlotWhiteSheet = 9;
// An eighth of 128 texels makes each cell 16 texels wide and high, so a texel's cell follows from
// dividing its coordinates by 16.
constexpr int32_t SheetSide = 128, CellSide = SheetSide / 8;

struct Rgb {
    double r, g, b;
};

// Failure messages print the colour through this, as the struct has no stream operator of its own.
std::string Show(Rgb c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

// Cell k of the cell sheet is opaque (4 k + 2, 253 - 4 k, 0): its red names
// it, and no blue means the light leaves it as it is.
Rgb CellColor(int32_t k) {
    // Wrapping at 64 keeps both channels within a byte: cell 63 gives (254, 1, 0), where an
    // unwrapped 64 would give red 258. Neighbouring cells differ by 4 in red and in green, just
    // more than the 3 that ExpectColor tolerates.
    k %= 64;
    return {4.0 * k + 2, 253.0 - 4 * k, 0};
}

// Mixes each channel as GL does with source-alpha blending. Calls nest from the bottom layer up,
// so the innermost `under` is what was drawn first. Black at alpha 0.3 over a channel of 100 gives
// 70.
Rgb Over(Rgb top, double alpha, Rgb under) {
    return {alpha * top.r + (1 - alpha) * under.r, alpha * top.g + (1 - alpha) * under.g,
            alpha * top.b + (1 - alpha) * under.b};
}

using Texel = std::array<uint8_t, 4>;

// Uploads an 8 x 8 sheet straight into a texture, unfiltered so that a cell
// reads back as its exact texel.
void UploadSheet(GLuint name, const std::function<Texel(int32_t cell)>& texel) {
    std::vector<uint8_t> pixels;
    // GL's first row is t = 0, the picture's bottom; cell row 0 is the top.
    for (int32_t y = 0; y < SheetSide; ++y)
        for (int32_t x = 0; x < SheetSide; ++x) {
            // Row y = 0 falls in cell row 7 and y = 127 in cell row 0. For example x = 50, y = 0
            // gives 7 * 8 + 3 = cell 59.
            const Texel t = texel((7 - y / CellSide) * 8 + x / CellSide);
            pixels.insert(pixels.end(), t.begin(), t.end());
        }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The minifying filter has to be set too: GL's default one wants mipmaps, and with level 0
    // alone the texture would be incomplete and not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // A row is 128 * 4 = 512 bytes, a multiple of GL's default unpack alignment of 4, so the
    // packed vector needs no padding.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SheetSide, SheetSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Swapping a sheet in means copying a texture name from slot 8 or 9 into the icon or font slot.
// The slots are global, so the originals are saved before a test body runs and put back after it;
// otherwise the next test would draw with the wrong sheet.
class OverlayTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        savedIcons_ = TextureSlots[SlotIcons];
        savedFont_ = TextureSlots[SlotFont];
        // GoogleTest builds a new fixture object for each test, hence the static flag: the two
        // sheets are uploaded by the first test alone, and later ones rely on slots 8 and 9 still
        // naming those textures.
        if (!uploaded_) {
            UploadSheet(TextureSlots[SlotCellSheet], [](int32_t k) {
                const Rgb c = CellColor(k);
                return Texel{uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255};
            });
            UploadSheet(TextureSlots[SlotWhiteSheet], [](int32_t) { return Texel{255, 255, 255, 255}; });
            uploaded_ = true;
        }
        // As after any tick with the pointer away from the panel.
        PanelState.HoveredItem = PanelState.HoveredOption = -1;
        // A flat background, with some blue so that it is no cell's colour.
        for (float* c : {PaintColor, PaintColorDark}) c[0] = 0.2f, c[1] = 0.4f, c[2] = 0.6f;
    }
    void TearDown() override {
        TextureSlots[SlotIcons] = savedIcons_;
        TextureSlots[SlotFont] = savedFont_;
        GlTest::TearDown();
    }
    static void UseCellIcons() { TextureSlots[SlotIcons] = TextureSlots[SlotCellSheet]; }
    static void UseWhiteFont() { TextureSlots[SlotFont] = TextureSlots[SlotWhiteSheet]; }

    // Starts the frame afresh, so that translucent layers of an earlier pass through a loop do not
    // add up under the next one.
    void BackgroundOnly() {
        BeginFrame();
        DrawBackground();
    }
    static Rgb Read(int32_t x, int32_t y) {
        const OffscreenGl::Rgba p = Pixel(x, y);
        return {double(p.r), double(p.g), double(p.b)};
    }
    // The tolerance of 3 out of 255 absorbs rounding in the blending and in the 8-bit frame. A
    // mismatch does not stop the test, so one run reports each wrong pixel.
    static void ExpectColor(int32_t x, int32_t y, Rgb expected, const std::string& what) {
        const Rgb got = Read(x, y);
        EXPECT_NEAR(got.r, expected.r, 3) << what << " at " << x << "," << y << ": " << Show(got);
        EXPECT_NEAR(got.g, expected.g, 3) << what << " at " << x << "," << y << ": " << Show(got);
        EXPECT_NEAR(got.b, expected.b, 3) << what << " at " << x << "," << y << ": " << Show(got);
    }

    // Items are 66 units apart, centred at x = 33, 99 and so on up to 759 for item 11. The option
    // row uses the same columns.
    static int32_t ItemX(int32_t i) { return 66 * i + 33; }
    static constexpr int32_t ItemRowY = 426, OptionRowY = 381;
    // Between the icons of items 0 and 1: only the band over the background.
    static constexpr int32_t GapX = 66;

private:
    GLuint savedIcons_ = 0, savedFont_ = 0;
    static inline bool uploaded_ = false;
};

// Icon cells of items 0..11, written out apart from the program's table.
constexpr std::array<int32_t, 12> IconCellsOfItems = {11, 0, 1, 2, 3, 4, 5, 6, 7, 14, 23, 8};

TEST_F(OverlayTest, HoveredIconIsOpaqueAndTheOthersAtSeventyPercent) {
    UseCellIcons();
    // -1 stands for no hovered item; 0 and 11 are the two ends of the row.
    for (int32_t hovered : {-1, 0, 3, 11}) {
        PanelState.HoveredItem = hovered;
        BackgroundOnly();
        DrawPanel();
        // The band is sampled from the same frame, so the expected colours do not depend on how
        // opaque the panel itself is.
        const Rgb band = Read(GapX, ItemRowY);
        for (int32_t i = 0; i < 12; ++i) {
            const Rgb icon = CellColor(IconCellsOfItems[i]);
            ExpectColor(ItemX(i), ItemRowY, i == hovered ? icon : Over(icon, 0.7, band),
                        "item " + std::to_string(i) + " hovered " + std::to_string(hovered));
        }
    }
}

TEST_F(OverlayTest, OptionRowOfTheOpenItemOnlyWhileShown) {
    UseCellIcons();
    PanelState.OpenItem = 11;
    PanelState.PanelHeight = 80;
    PanelState.HoveredOption = 2;
    for (bool shown : {false, true}) {
        PanelState.OptionRowShown = shown;
        BackgroundOnly();
        DrawPanel();
        const Rgb band = Read(GapX, OptionRowY);
        for (int32_t j = 0; j < 9; ++j) {
            const std::string what = "option " + std::to_string(j) + (shown ? " shown" : " hidden");
            // Item 11 has eight options, in cells 24..31. Column 8 is one past the last and must
            // show the bare band even while the row is shown.
            if (!shown || j == 8) {
                ExpectColor(ItemX(j), OptionRowY, band, what);
                continue;
            }
            const Rgb icon = CellColor(24 + j);
            ExpectColor(ItemX(j), OptionRowY, j == 2 ? icon : Over(icon, 0.8, band), what);
        }
    }
}

TEST_F(OverlayTest, SwitchedOnItemSitsOnTheBackdrop) {
    UseCellIcons();
    const Rgb backdrop = CellColor(63);
    PanelState.ItemOn[10] = true;
    PanelState.OpenItem = 1;
    PanelState.OptionRowShown = true;
    PanelState.PanelHeight = 80;
    PanelState.OptionOn[1][0] = true;
    BackgroundOnly();
    DrawPanel();

    // Three layers are expected here: the icon at 0.7 over the backdrop at 0.6 over the band. For
    // item 10 the red is 0.7 * 94 + 0.3 * (0.6 * 254 + 0.4 * band), about 111.5 + 0.12 * band.
    const Rgb itemBand = Read(GapX, ItemRowY);
    ExpectColor(ItemX(10), ItemRowY, Over(CellColor(23), 0.7, Over(backdrop, 0.6, itemBand)), "fish, switched on");
    ExpectColor(ItemX(9), ItemRowY, Over(CellColor(14), 0.7, itemBand), "balls, off");
    const Rgb optionBand = Read(GapX, OptionRowY);
    ExpectColor(ItemX(0), OptionRowY, Over(CellColor(21), 0.8, Over(backdrop, 0.6, optionBand)), "snow, on");
    ExpectColor(ItemX(1), OptionRowY, Over(CellColor(22), 0.8, optionBand), "rain, off");
}

// Draws the panel twice with the real icons, differing only in one item's switch, and sorts each
// changed pixel by whether it lies in that item's square.
TEST_F(OverlayTest, BackdropOfTheProgramsIconsMarksOnlyItsItem) {
    BackgroundOnly();
    DrawPanel();
    const std::vector<uint8_t> off = Gl->ReadPixels();
    PanelState.ItemOn[10] = true;
    BackgroundOnly();
    DrawPanel();
    const std::vector<uint8_t> on = Gl->ReadPixels();

    int32_t inside = 0, outside = 0;
    for (int32_t row = 0; row < Height; ++row)
        for (int32_t x = 0; x < Width; ++x) {
            const size_t i = 4 * (size_t(row) * Width + x);
            if (off[i] == on[i] && off[i + 1] == on[i + 1] && off[i + 2] == on[i + 2]) continue;
            // The frame's rows run from the top while world y runs from the bottom, so row 0
            // becomes y = Height - 1.
            const int32_t y = Height - 1 - row;
            // The square is half-open, 48 pixels each way: x 669..716 and y 402..449 for item 10.
            const bool inSquare = x >= ItemX(10) - 24 && x < ItemX(10) + 24 && y >= ItemRowY - 24 && y < ItemRowY + 24;
            ++(inSquare ? inside : outside);
        }
    // Without this check the test would also pass if switching the item on drew nothing.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(OverlayTest, HiddenPanelShowsOnlyTheIconsLowerEdge) {
    UseCellIcons();
    PanelState.PanelSlide = 40;
    BackgroundOnly();
    DrawPanel();
    // Icons now span y 442..490: only their lowest 8 units are on screen.
    ExpectColor(ItemX(0), 446, Over(CellColor(11), 0.7, Read(GapX, 446)), "edge of item 0");
    // Four units below the icon's edge its column must match the gap at the same height, whatever
    // lies there.
    ExpectColor(ItemX(0), 438, Read(GapX, 438), "below item 0");
}

TEST_F(OverlayTest, TitleFadesOverItsLastHundredFiftyTicks) {
    UseWhiteFont();
    BackgroundOnly();
    const Rgb background = Read(400, 350);
    // The "O" of the name covers (400, 350); (400, 330) is bare star.
    const Rgb nameColor = {0.7 * 255, 0.8 * 255, 1.0 * 0.9 * 255};
    struct Case {
        int32_t timer;
        double alpha;
    };
    // The expected opacity is timer / 300, capped at 1: 301 and 300 both give 1, 150 gives 0.5 and
    // 30 gives 0.1.
    for (const Case& c : {Case{1000, 1}, Case{301, 1}, Case{300, 1}, Case{150, 0.5}, Case{30, 0.1}}) {
        TitleTimer = c.timer;
        BackgroundOnly();
        DrawTitleScreen();
        // The star is black at 0.3 of the title's opacity, so at timer 150 it keeps 85% of the
        // background. The name is blended over this result, not over the bare background.
        const Rgb star = Over({0, 0, 0}, 0.3 * c.alpha, background);
        const std::string what = "timer " + std::to_string(c.timer);
        ExpectColor(400, 330, star, what + ", star");
        ExpectColor(400, 350, Over(nameColor, c.alpha, star), what + ", name");
        ExpectColor(20, 20, background, what + ", outside");
    }
}

TEST_F(OverlayTest, NoTitleOnceTheTimerRunsOut) {
    BackgroundOnly();
    const std::vector<uint8_t> bare = Gl->ReadPixels();
    // Zero and a negative timer must both leave the frame identical to the bare background, byte
    // for byte.
    for (int32_t timer : {0, -2}) {
        TitleTimer = timer;
        BackgroundOnly();
        DrawTitleScreen();
        EXPECT_TRUE(Gl->ReadPixels() == bare) << "timer " << timer;
    }
}

TEST_F(OverlayTest, CursorAloneForToolZeroWithToolIconOtherwise) {
    UseCellIcons();
    MouseX = 300;
    MouseY = 200;
    BackgroundOnly();
    const Rgb background = Read(300, 200);
    for (int32_t tool = 0; tool <= 10; ++tool) {
        CurrentTool = tool;
        BackgroundOnly();
        DrawCursor();
        const std::string what = "tool " + std::to_string(tool);
        const Rgb pointer = CellColor(11);
        if (tool == 0) {
            // Half-size 20.
            ExpectColor(317, 200, pointer, what);
            ExpectColor(300, 183, pointer, what);
            ExpectColor(323, 200, background, what);
            ExpectColor(300, 177, background, what);
            // This is the point (325, 175) where the other tools show their icon.
            ExpectColor(320 + 5, 180 - 5, background, what + ", no tool icon");
        } else {
            // Half-size 15, the tool's icon of half-size 13 at (+15, -15).
            ExpectColor(288, 212, pointer, what);
            // 18 units from the centre lies outside half-size 15 but inside 20, so this and the
            // next check fail if the pointer is not shrunk.
            ExpectColor(282, 200, background, what);
            ExpectColor(300, 218, background, what);
            // The icon is centred at (315, 185) and spans x 302..328, y 172..198. The sampled
            // point is in its far corner, clear of the pointer, which ends at x = 315 and y = 185.
            ExpectColor(325, 175, CellColor(IconCellsOfItems[tool]), what + ", tool icon");
            ExpectColor(330, 185, background, what + ", right of the tool icon");
        }
    }
}

}  // namespace
