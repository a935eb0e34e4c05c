#include "panel/Overlays.h"

#include "graphics/Batch.h"
#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "panel/ControlPanel.h"
#include "core/Pointer.h"
#include "core/World.h"

const std::array<int32_t, 11> CursorCells = {11, 0, 1, 2, 3, 4, 5, 6, 7, 14, 23};

// Hex escapes swallow every hex digit that follows, hence the split literals.
const std::array<TTitleLine, 7> TitleLines = {{
    {0.7f, 0.8f, 1.0f, "MIGOTEK", 350, 10},
    {1.0f, 0.7f, 0.5f, "PROGRAM DO ZABAWY MYSZK\xA5", 300, 6},
    {1.0f, 0.7f, 0.5f, "DLA DZIECI W WIEKU 2-4 LATA", 280, 6},
    {1.0f, 0.1f, 0.1f, "WYJ\x8C" "CIE Z PROGRAMU: ALT+F4", 220, 8},
    {1.0f, 1.0f, 1.0f, "NAUKA OBS\xA3UGI MYSZKI PRZEZ ZABAW\xCA", 170, 6},
    {1.0f, 1.0f, 1.0f, "PROGRAM JEST WOLNY I BEZP\xA3" "ATNY", 140, 6},
    {1.0f, 1.0f, 1.0f, "WOLNO GO KOPIOWA\xC6, ZMIENIA\xC6 I ROZDAWA\xC6", 120, 6},
}};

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

    for (const TTitleLine& line : TitleLines) {
        SetColor(line.R, line.G, line.B, a);
        DrawFontText(line.Text, 1, 400, line.Y, line.HalfSize);
    }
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
