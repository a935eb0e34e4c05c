#include "panel/Overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "panel/ControlPanel.h"
#include "core/Host.h"
#include "core/Pointer.h"
#include "core/World.h"
#include "text/FontCharset.h"
#include "text/Translation.h"

const std::array<int32_t, 11> CursorCells = {11, 0, 1, 2, 3, 4, 5, 6, 7, 14, 23};

const std::array<TTitleLine, 7> TitleLines = {{
    // TRANSLATORS: the title screen's lines are drawn with a bitmap font. It has
    // the letters A-Z (small letters are drawn as capitals), the Polish letters,
    // digits, space and . : , ? ! - / @ + = ( ) [ ] \ ' ; ` and nothing else: the
    // build refuses a translation with any other character. A line longer than
    // the screen's width is drawn smaller.
    {0.7f, 0.8f, 1.0f, MessageIn("title", "MIGOTEK"), 350, 10},
    {1.0f, 0.7f, 0.5f, MessageIn("title", "A TOY FOR PLAYING WITH THE MOUSE"), 300, 6},
    {1.0f, 0.7f, 0.5f, MessageIn("title", "FOR CHILDREN AGED 2-4"), 280, 6},
    {1.0f, 0.1f, 0.1f, MessageIn("title", "TO LEAVE THE PROGRAM: ALT+F4"), 220, 8},
    {1.0f, 1.0f, 1.0f, MessageIn("title", "LEARNING TO USE THE MOUSE THROUGH PLAY"), 170, 6},
    {1.0f, 1.0f, 1.0f, MessageIn("title", "THE PROGRAM IS FREE AND COSTS NOTHING"), 140, 6},
    {1.0f, 1.0f, 1.0f, MessageIn("title", "YOU MAY COPY IT, CHANGE IT AND GIVE IT AWAY"), 120, 6},
}};

std::array<std::string, 7> TitleTexts;

const TTitleLine KeysNotice = {
    1.0f, 0.85f, 0.2f,
    MessageIn("title", "THE DESKTOP WAS TOLD NOT TO LET THE TOY KEEP THE KEYS: CTRL+ALT+K ASKS AGAIN"), 70, 5};
std::string KeysNoticeText;

namespace {
void LoadTitleText(TMessage line, std::string& text) {
    std::string refused;
    if (ToFontCharset(Tr(line), text, refused)) return;
    // A catalogue made elsewhere may not have been checked against the
    // font; the English line always draws.
    std::fprintf(stderr, "migotek: %s\n",
                 Fill(Tr("the title line \"%s\" is shown in English: its translation holds %s, which "
                         "the font cannot draw"),
                      {line.Id, refused})
                     .c_str());
    ToFontCharset(line.Id, text, refused);
}
}  // namespace

void LoadTitleTexts() {
    for (size_t i = 0; i < TitleLines.size(); ++i) LoadTitleText(TitleLines[i].Text, TitleTexts[i]);
    LoadTitleText(KeysNotice.Text, KeysNoticeText);
}

double TitleHalfSize(double halfSize, size_t length) {
    // Each character takes two half-sizes; a line keeps a margin at both edges.
    constexpr double Margin = 10;
    const double room = double(WorldWidth) - 2 * Margin;
    if (length == 0 || 2 * halfSize * double(length) <= room) return halfSize;
    return room / (2 * double(length));
}

namespace {
// The sheet's wrapping turns cell 255 into its last cell, the backdrop.
constexpr int32_t BackdropCell = 255;

void DrawIcon(int32_t cell, double x, double y) {
    DrawSpriteCell(cell, SlotIcons, 8, x, y, PanelState.IconHalfSize);
}
}  // namespace

void DrawPanel() {
    const TPanelState& p = PanelState;
    const float w = float(WorldWidth), wh = float(WorldHeight);
    SetBlending(true);
    PushModel();
    MoveBy(0, p.PanelSlide);

    BeginPrimitive(Primitive::Polygon, -1);
    SetColor(0.6, 0.7, 1.0, 0.7);
    Vertex(w, wh);
    Vertex(0, wh);
    SetColor(0.6, 0.7, 1.0, 0.0);
    Vertex(0, wh - float(p.PanelHeight));
    Vertex(w, wh - float(p.PanelHeight));
    EndPrimitive();

    const double pitch = 2.0 * p.ItemHalfPitch;
    const double itemY = double(WorldHeight) - p.IconHalfSize;
    for (int32_t i = 0; i < p.ItemCount; ++i) {
        const double x = pitch * (i + 0.5);
        if (p.ItemOn[i]) {
            SetColor(1, 1, 1, 0.6);
            DrawIcon(BackdropCell, x, itemY);
        }
        SetColor(1, 1, 1, i == p.HoveredItem ? 1.0f : 0.7f);
        DrawIcon(ItemIconCells[i], x, itemY);
    }

    if (p.OptionRowShown) {
        const TPanelItem& item = PanelItems[p.OpenItem];
        const double optionY = double(WorldHeight) - p.IconHalfSize - p.RowHeight;
        for (int32_t j = 0; j < item.OptionCount; ++j) {
            if (item.OptionCells[j] == -1) continue;
            const double x = pitch * (j + 0.5);
            if (p.OptionOn[p.OpenItem][j]) {
                SetColor(1, 1, 1, 0.6);
                DrawIcon(BackdropCell, x, optionY);
            }
            SetColor(1, 1, 1, j == p.HoveredOption ? 1.0f : 0.8f);
            DrawIcon(item.OptionCells[j], x, optionY);
        }
    }

    PopModel();
    SetBlending(false);
}

void DrawTitleScreen() {
    if (TitleTimer <= 0) return;
    SetBlending(true);
    const float a = TitleTimer > 300 ? 1.0f : float(TitleTimer) / 300.0f;

    SetColor(0, 0, 0, 0.3f * a);
    PushModel();
    MoveBy(400, 250);
    TurnBy(TitleTimer);
    DrawShape(ShapeStar, 10, -1, 200, 230);
    PopModel();

    for (size_t i = 0; i < TitleLines.size(); ++i) {
        const TTitleLine& line = TitleLines[i];
        SetColor(line.R, line.G, line.B, a);
        DrawFontText(TitleTexts[i], 1, 400, line.Y, TitleHalfSize(line.HalfSize, TitleTexts[i].size()));
    }
    if (KeysRefused) {
        SetColor(KeysNotice.R, KeysNotice.G, KeysNotice.B, a);
        DrawFontText(KeysNoticeText, 1, 400, KeysNotice.Y, TitleHalfSize(KeysNotice.HalfSize, KeysNoticeText.size()));
    }
    SetBlending(false);
}

void DrawLockSign() {
    const TPanelState& p = PanelState;
    if (p.LockSign <= 0) return;
    const double a = std::min(1.0, p.LockSign / 30.0);  // fades out over its last half second
    // Drawn in units of its own, 16.5 from the shut shackle's top to the
    // body's foot, and scaled so that an adult sees it at a glance.
    constexpr double ShutHeight = 16.5;
    const double scale = WorldHeight / 9.0 / ShutHeight;
    SetBlending(true);
    PushModel();
    MoveBy(WorldWidth - 20 * scale, 20 * scale);
    ScaleBy(scale, scale);
    // A pale disc behind it, so that it shows on any background.
    SetColor(1, 1, 1, 0.6 * a);
    DrawShape(ShapeDisk, 0, -1, 14, 14);
    SetColor(0.2, 0.2, 0.25, 0.9 * a);
    // The shackle, a half ring on two legs; open, it is lifted out of the body
    // on its left leg alone.
    const double lift = PanelLocked ? 0 : 4;
    BeginPrimitive(Primitive::QuadStrip, -1);
    for (int i = 0; i <= 12; ++i) {
        const double t = std::numbers::pi * i / 12;
        Vertex(5.5 * std::cos(t), 3 + lift + 5.5 * std::sin(t));
        Vertex(3.5 * std::cos(t), 3 + lift + 3.5 * std::sin(t));
    }
    EndPrimitive();
    PushModel();
    MoveBy(-4.5, 2.5 + lift / 2);
    DrawShape(ShapeRectangle, 0, -1, 1, 0.5 + lift / 2);
    PopModel();
    if (PanelLocked) {
        PushModel();
        MoveBy(4.5, 2.5);
        DrawShape(ShapeRectangle, 0, -1, 1, 0.5);
        PopModel();
    }
    // The body and its keyhole.
    MoveBy(0, -3);
    DrawShape(ShapeRectangle, 0, -1, 7, 5);
    SetColor(1, 1, 1, 0.8 * a);
    DrawShape(ShapeDisk, 0, -1, 1.4, 1.4);
    PopModel();
    SetBlending(false);
}

void DrawCursor() {
    PushModel();
    SetBlending(true);
    SetColor(1, 1, 1, 1);
    if (CurrentTool > 0) {
        DrawSpriteCell(11, SlotIcons, 8, MouseX, MouseY, 15);
        DrawSpriteCell(CursorCells[CurrentTool], SlotIcons, 8, MouseX + 15, MouseY - 15, 13);
    } else {
        DrawSpriteCell(11, SlotIcons, 8, MouseX, MouseY, 20);
    }
    PopModel();
}
