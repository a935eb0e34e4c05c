#include "panel/Overlays.h"

#include <GL/gl.h>

#include "graphics/Scene.h"
#include "graphics/SpriteCells.h"
#include "graphics/UnitTex.h"
#include "panel/ControlPanel.h"
#include "shell/Pointer.h"
#include "shell/World.h"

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
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glPushMatrix();
    glTranslatef(0, float(p.PanelSlide), 0);

    glBegin(GL_POLYGON);
    glColor4f(0.6f, 0.7f, 1.0f, 0.7f);
    glVertex2f(w, wh);
    glVertex2f(0, wh);
    glColor4f(0.6f, 0.7f, 1.0f, 0.0f);
    glVertex2f(0, wh - float(p.PanelHeight));
    glVertex2f(w, wh - float(p.PanelHeight));
    glEnd();

    const double pitch = 2.0 * p.ItemHalfPitch;
    const double itemY = double(WorldHeight) - p.IconHalfSize;
    for (int32_t i = 0; i < p.ItemCount; ++i) {
        const double x = pitch * (i + 0.5);
        if (p.ItemOn[i]) {
            glColor4f(1, 1, 1, 0.6f);
            DrawIcon(BackdropCell, x, itemY);
        }
        glColor4f(1, 1, 1, i == p.HoveredItem ? 1.0f : 0.7f);
        DrawIcon(ItemIconCells[i], x, itemY);
    }

    if (p.OptionRowShown) {
        const TPanelItem& item = PanelItems[p.OpenItem];
        const double optionY = double(WorldHeight) - p.IconHalfSize - p.RowHeight;
        for (int32_t j = 0; j < item.OptionCount; ++j) {
            if (item.OptionCells[j] == -1) continue;
            const double x = pitch * (j + 0.5);
            if (p.OptionOn[p.OpenItem][j]) {
                glColor4f(1, 1, 1, 0.6f);
                DrawIcon(BackdropCell, x, optionY);
            }
            glColor4f(1, 1, 1, j == p.HoveredOption ? 1.0f : 0.8f);
            DrawIcon(item.OptionCells[j], x, optionY);
        }
    }

    glPopMatrix();
    glDisable(GL_BLEND);
}

void DrawTitleScreen() {
    if (TitleTimer <= 0) return;
    glEnable(GL_BLEND);
    const float a = TitleTimer > 300 ? 1.0f : float(TitleTimer) / 300.0f;

    glColor4f(0, 0, 0, 0.3f * a);
    glPushMatrix();
    glTranslatef(400, 250, 0);
    glRotatef(float(TitleTimer), 0, 0, 1);
    DrawShape(ShapeStar, 10, -1, 200, 230);
    glPopMatrix();

    for (const TTitleLine& line : TitleLines) {
        glColor4f(line.R, line.G, line.B, a);
        DrawFontText(line.Text, 1, 400, line.Y, line.HalfSize);
    }
    glDisable(GL_BLEND);
}

void DrawCursor() {
    glPushMatrix();
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    if (CurrentTool > 0) {
        DrawSpriteCell(11, SlotIcons, 8, MouseX, MouseY, 15);
        DrawSpriteCell(CursorCells[CurrentTool], SlotIcons, 8, MouseX + 15, MouseY - 15, 13);
    } else {
        DrawSpriteCell(11, SlotIcons, 8, MouseX, MouseY, 20);
    }
    glPopMatrix();
}
