// The batch through OpenGL's fixed-function pipeline: client-side arrays, the
// projection matrix and the scene's light. Kept for contexts older than 2.0
// or without shaders, such as Windows' own OpenGL 1.1 on a computer without
// a graphics driver.
#include "graphics/Submission.h"

#if MIGOTEK_FIXED_FUNCTION

void FixedSceneSetup(float width, float height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // As gluOrtho2D: near and far at -1 and 1.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat ambientModel[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientModel);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // No drawing sets a normal, so the default (0, 0, 1) stands square to
    // this light: only its ambient part acts, and every colour is drawn
    // with its blue times 0.9.
    const GLfloat position[4] = {-100, 300, 0, 0};
    const GLfloat light[4] = {1.0f, 1.0f, 0.9f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light);
    // Every render operation switches colour material on and nothing
    // switches it off; on here, the first frame's background is lit like
    // all others instead of in the default material's dark grey.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glPolygonMode(GL_FRONT, GL_FILL);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

namespace {

class FixedSubmission final : public Submission {
public:
    DrawingPath Path() const override { return DrawingPath::FixedFunction; }

    bool Start() override { return FixedPipeline(); }

    void SetupScene(float width, float height) override { FixedSceneSetup(width, height); }

    void DrawTriangles(const RunVertex* vertices, size_t, const uint16_t* indices, size_t indexCount,
                       GLuint texture, bool blend) override {
        if (!drawing_) {
            drawing_ = true;
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glDisable(GL_BLEND);
            glDisable(GL_TEXTURE_2D);
            blend_ = textured_ = false;
        }
        if (blend != blend_) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blend_ = blend;
        }
        // Untextured runs could take a white texel instead; left plain, the
        // rasteriser skips a texture fetch for every pixel they fill.
        if ((texture != 0) != textured_) {
            textured_ = texture != 0;
            textured_ ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        }
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        glVertexPointer(2, GL_FLOAT, sizeof(RunVertex), &vertices->X);
        glTexCoordPointer(2, GL_FLOAT, sizeof(RunVertex), &vertices->S);
        glColorPointer(4, GL_FLOAT, sizeof(RunVertex), &vertices->R);
        glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    }

    void EndTriangles(bool blend) override {
        if (drawing_) {
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisable(GL_TEXTURE_2D);
            drawing_ = false;
        }
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }

    void DrawPicture(GLuint texture, float u, float v) override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        const float quad[16] = {0, 0, 0, 0, 1, 0, u, 0, 1, 1, u, v, 0, 1, 0, v};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quad);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), quad + 2);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
    }

private:
    bool drawing_ = false, blend_ = false, textured_ = false;
};

}  // namespace

Submission* MakeFixedSubmission() { return new FixedSubmission; }

#endif
