// The batch through one small shader program: desktop OpenGL 2.0 and later
// (GLSL 1.10), OpenGL ES 2.0 and WebGL 1 (GLSL ES 1.00), the version line
// chosen from the context. Vertices are streamed into one buffer a run.
#include <cstdio>
#include <string>

#include "graphics/Submission.h"

namespace {

// Turns runs of triangles into OpenGL draw calls through two linked programs, one sampling a
// texture and one filling with plain colour. Start builds both and makes the buffers; SetupScene
// then has to fill the projection and light uniforms, which are zero after linking. The first
// DrawTriangles of a flush binds the shared state, later ones send only what changed, and
// EndTriangles unbinds it. DrawPicture takes the same path with a projection and light of its own,
// so SetupScene must run again before more of the scene is drawn.
enum Attribute : GLuint { AttributePosition = 0, AttributeTexCoord = 1, AttributeColor = 2 };

// The fixed-function pipeline lights every vertex and clamps the result
// before it is interpolated; the vertex shader does the same, so the
// colours come out as they did there.
constexpr const char* VertexSource = R"(
attribute vec2 Position;
attribute vec2 TexCoord;
attribute vec4 Color;
uniform vec4 View;   // onto clip space: x, y scales, then x, y offsets
uniform vec4 Light;
varying vec2 St;
varying vec4 Tint;
void main() {
    St = TexCoord;
    Tint = clamp(Color * Light, 0.0, 1.0);
    gl_Position = vec4(Position * View.xy + View.zw, 0.0, 1.0);
}
)";

// Compiled twice, with and without TEXTURED, so that untextured runs cost no texture fetch. It has
// no version or precision line because Start puts those in front, where GLSL needs them.
constexpr const char* FragmentSource = R"(
varying vec2 St;
varying vec4 Tint;
#ifdef TEXTURED
uniform sampler2D Picture;
#endif
void main() {
#ifdef TEXTURED
    gl_FragColor = texture2D(Picture, St) * Tint;
#else
    gl_FragColor = Tint;
#endif
}
)";

// Uniform values and locations belong to one program, so each keeps its own. Name stays 0 until a
// link has succeeded.
struct Program {
    GLuint Name = 0;
    GLint View = -1, Light = -1;
};

class ShaderSubmission final : public Submission {
public:
    DrawingPath Path() const override { return DrawingPath::Shaders; }

    bool Start() override {
        const GlFunctions& f = Gl.Functions;
        if (!f.Shaders) return false;
        // Texture coordinates across a 1024-texel sheet need more than
        // ES's medium precision to land on the right texel.
        const std::string header = Gl.Es ? "#version 100\n"
                                           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
                                           "precision highp float;\n"
                                           "#else\n"
                                           "precision mediump float;\n"
                                           "#endif\n"
                                         : "#version 110\n";
        // The define follows the header because the version line must come before it.
        if (!Build(plain_, header) || !Build(textured_, header + "#define TEXTURED 1\n")) return false;
        f.GenBuffers(1, &vertexBuffer_);
        f.GenBuffers(1, &indexBuffer_);
        // A uniform is set on the program in use. Unit 0 is the one Begin makes active.
        f.UseProgram(textured_.Name);
        f.Uniform1i(f.GetUniformLocation(textured_.Name, "Picture"), 0);
        f.UseProgram(0);
        return true;
    }

    // For a world 800 wide, x = 800 gives 800 * 2 / 800 - 1 = 1, the right edge of clip space, and
    // x = 400 gives 0, its middle.
    void SetupScene(float width, float height) override {
        // As gluOrtho2D(0, width, 0, height) maps.
        View(2 / width, 2 / height, -1, -1);
        Light(1.0f, 1.0f, 0.9f, 1.0f);
    }

    void DrawTriangles(const RunVertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                       GLuint texture, bool blend) override {
        if (!plain_.Name) return;
        const GlFunctions& f = Gl.Functions;
        // Must come before the comparisons below: it refreshes blend_ and clears used_, so the
        // first run of a flush selects its program.
        if (!drawing_) Begin();
        if (blend != blend_) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blend_ = blend;
        }
        const Program& program = texture ? textured_ : plain_;
        // The program alone decides whether texture coordinates are read, so their array is
        // switched only here. Going from one texture to another needs just the new binding.
        if (program.Name != used_) {
            f.UseProgram(program.Name);
            used_ = program.Name;
            if (texture) {
                f.EnableVertexAttribArray(AttributeTexCoord);
            } else {
                f.DisableVertexAttribArray(AttributeTexCoord);
            }
        }
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        // Each run replaces the buffers' contents: the driver gives fresh
        // storage rather than wait for the last draw to read the old.
        f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(RunVertex)), vertices, GL_STREAM_DRAW);
        f.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint16_t)), indices, GL_STREAM_DRAW);
        // With an index buffer bound, the pointer is an offset into it, so null means its start.
        // Indices count from the run's own first vertex and, being 16 bits wide, reach no further
        // than vertex 65535.
        glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
    }

    void EndTriangles(bool blend) override {
        // A flush that drew no triangles has nothing bound, and only its blending is set.
        if (drawing_) End();
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }

    void DrawPicture(GLuint texture, float u, float v) override {
        if (!plain_.Name) return;
        // White under a light of 1 leaves the texels as they are. A field 300 wide in a 512-texel
        // texture comes with u = 300 / 512, about 0.59, so the unused part stays out of the
        // picture.
        const RunVertex quad[4] = {{0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, u, 0, 1, 1, 1, 1},
                                   {1, 1, u, v, 1, 1, 1, 1}, {0, 1, 0, v, 1, 1, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        // Maps the unit square onto the whole viewport: 0 goes to -1 and 1 to 1.
        View(2, 2, -1, -1);
        Light(1, 1, 1, 1);
        DrawTriangles(quad, 4, indices, 6, texture, false);
        EndTriangles(false);
    }

private:
    bool Build(Program& program, const std::string& header) {
        const GlFunctions& f = Gl.Functions;
        // Both stages are compiled before either is checked, so one failed build reports the
        // errors of both.
        const GLuint vs = Compile(GL_VERTEX_SHADER, header + VertexSource);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + FragmentSource);
        if (!vs || !fs) {
            if (vs) f.DeleteShader(vs);
            if (fs) f.DeleteShader(fs);
            return false;
        }
        const GLuint p = f.CreateProgram();
        f.AttachShader(p, vs);
        f.AttachShader(p, fs);
        // Locations take effect at the link, so they are bound before it. Being the same in both
        // programs, they let Begin set the array pointers once for either.
        f.BindAttribLocation(p, AttributePosition, "Position");
        f.BindAttribLocation(p, AttributeTexCoord, "TexCoord");
        f.BindAttribLocation(p, AttributeColor, "Color");
        f.LinkProgram(p);
        // An attached shader is only marked here, and goes when its program does.
        f.DeleteShader(vs);
        f.DeleteShader(fs);
        GLint linked = GL_FALSE;
        f.GetProgramiv(p, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = "";
            f.GetProgramInfoLog(p, sizeof log, nullptr, log);
            std::fprintf(stderr, "migotek: the drawing program does not link: %s\n", log);
            f.DeleteProgram(p);
            return false;
        }
        program.Name = p;
        program.View = f.GetUniformLocation(p, "View");
        program.Light = f.GetUniformLocation(p, "Light");
        return true;
    }

    // Returns 0 on failure, with the shader already deleted and its log printed.
    static GLuint Compile(GLenum kind, const std::string& source) {
        const GlFunctions& f = Gl.Functions;
        const GLuint s = f.CreateShader(kind);
        if (!s) return 0;
        const GLchar* text = source.c_str();
        f.ShaderSource(s, 1, &text, nullptr);
        f.CompileShader(s);
        GLint compiled = GL_FALSE;
        f.GetShaderiv(s, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            char log[1024] = "";
            f.GetShaderInfoLog(s, sizeof log, nullptr, log);
            std::fprintf(stderr, "migotek: a drawing shader does not compile: %s\n", log);
            f.DeleteShader(s);
            return 0;
        }
        return s;
    }

    // Sets both programs, since either may draw the next run. It leaves none in use and clears
    // used_ to match, so the next run selects its program again.
    void View(float sx, float sy, float ox, float oy) {
        const GlFunctions& f = Gl.Functions;
        for (const Program* p : {&plain_, &textured_}) {
            if (!p->Name) continue;
            f.UseProgram(p->Name);
            f.Uniform4f(p->View, sx, sy, ox, oy);
        }
        f.UseProgram(0);
        used_ = 0;
    }

    void Light(float r, float g, float b, float a) {
        const GlFunctions& f = Gl.Functions;
        for (const Program* p : {&plain_, &textured_}) {
            if (!p->Name) continue;
            f.UseProgram(p->Name);
            f.Uniform4f(p->Light, r, g, b, a);
        }
        f.UseProgram(0);
        used_ = 0;
    }

    void Begin() {
        const GlFunctions& f = Gl.Functions;
        drawing_ = true;
        // Read back from OpenGL, as blending may have been switched outside this class since the
        // last flush.
        blend_ = glIsEnabled(GL_BLEND) == GL_TRUE;
        f.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        f.ActiveTexture(GL_TEXTURE0);
        const GLsizei stride = sizeof(RunVertex);
        // Each pointer remembers the buffer bound at this moment, so the binding above must come
        // first. A vertex is 8 floats, 32 bytes, with position at 0, texture coordinates at 8 and
        // colour at 16.
        f.VertexAttribPointer(AttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RunVertex, X)));
        f.VertexAttribPointer(AttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RunVertex, S)));
        f.VertexAttribPointer(AttributeColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RunVertex, R)));
        f.EnableVertexAttribArray(AttributePosition);
        f.EnableVertexAttribArray(AttributeColor);
        f.DisableVertexAttribArray(AttributeTexCoord);
        used_ = 0;
    }

    // Leaves no program, buffer or array bound: the fixed-function pipeline
    // and the immediate path may draw next in the same context.
    void End() {
        const GlFunctions& f = Gl.Functions;
        f.DisableVertexAttribArray(AttributePosition);
        f.DisableVertexAttribArray(AttributeTexCoord);
        f.DisableVertexAttribArray(AttributeColor);
        f.BindBuffer(GL_ARRAY_BUFFER, 0);
        f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        f.UseProgram(0);
        used_ = 0;
        drawing_ = false;
    }

    Program plain_, textured_;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    // The program known to be in use, 0 for none. blend_ is meaningful only while drawing_ is set.
    GLuint used_ = 0;
    bool drawing_ = false, blend_ = false;
};

}  // namespace

// Makes no OpenGL call; Start has to succeed before anything is drawn. The caller owns the object.
Submission* MakeShaderSubmission() { return new ShaderSubmission; }
