#include "graphics/Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

#include "graphics/UnitTex.h"
#include "shell/Host.h"
#include "shell/Unit1.h"
#include "shell/World.h"

void SetupScene() {
    SetupViewport(ClientWidth, ClientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, WorldWidth, 0, WorldHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat ambientModel[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientModel);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // No drawing sets a normal, so the default (0, 0, 1) stands square to this
    // light: only its ambient part acts, and every colour is drawn with its
    // blue times 0.9.
    const GLfloat position[4] = {-100, 300, 0, 0};
    const GLfloat light[4] = {1.0f, 1.0f, 0.9f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light);
    // Every render operation switches colour material on and nothing switches
    // it off; on here, the first frame's background is lit like all others
    // instead of in the default material's dark grey.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glClearColor(0, 0, 0, 0);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

void DrawBackground() {
    glDisable(GL_BLEND);
    glBegin(GL_POLYGON);
    glColor4f(PaintColor[0], PaintColor[1], PaintColor[2], 1);
    glVertex2f(float(WorldWidth), float(WorldHeight));
    glVertex2f(0, float(WorldHeight));
    glColor4f(PaintColorDark[0], PaintColorDark[1], PaintColorDark[2], 1);
    glVertex2f(0, 0);
    glVertex2f(float(WorldWidth), 0);
    glEnd();
}

namespace {
void PointAt(double degrees, double radius) {
    const double a = degrees * (std::numbers::pi / 180);
    glVertex2f(float(std::sin(a) * radius), float(std::cos(a) * radius));
}
}

void DrawShape(int32_t kind, int32_t corners, int32_t slot, double sizeA, double sizeB) {
    const double a = sizeA, b = sizeB;
    if (slot >= 0) BindTextureSlot(slot);
    switch (kind) {
        case ShapeRectangle:
            glBegin(GL_POLYGON);
            glTexCoord2f(0, 0);
            glVertex2f(float(-a), float(b));
            glTexCoord2f(0, 1);
            glVertex2f(float(-a), float(-b));
            glTexCoord2f(1, 1);
            glVertex2f(float(a), float(-b));
            glTexCoord2f(1, 0);
            glVertex2f(float(a), float(b));
            glEnd();
            break;
        case ShapePolygon:
            glBegin(GL_POLYGON);
            for (int32_t i = 0; i < corners; ++i) PointAt(i * 360.0 / corners, a);
            glEnd();
            break;
        case ShapeStar:
            // A star is concave, which GL_POLYGON leaves undefined: fan it
            // around its centre so it fills as a star.
            glBegin(GL_TRIANGLE_FAN);
            if (corners > 0) {
                glVertex2f(0, 0);
                for (int32_t i = 0; i < corners; ++i) {
                    PointAt(i * 360.0 / corners, a);
                    PointAt((i + 0.5) * 360.0 / corners, b);
                }
                PointAt(0, a);
            }
            glEnd();
            break;
        case ShapeDisk:
            gluDisk(SharedQuadric, 0, a, 20, 1);
            break;
        default:
            break;
    }
    if (slot >= 0) UnbindTexture();
}
