// migotek-fontcheck: refuses a catalogue whose title lines hold a character
// the bitmap font cannot draw, so that no language shows a gap on the title.
#include <cstdio>
#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "text/FontCharset.h"
#include "text/Translation.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: migotek-fontcheck CATALOGUE.mo...\n");
        return 2;
    }
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<TCatalogueEntry> entries;
        std::string why;
        if (!ReadCatalogue(argv[a], entries, why)) {
            std::fprintf(stderr, "migotek-fontcheck: %s\n", why.c_str());
            status = 1;
            continue;
        }
        for (const TCatalogueEntry& e : entries) {
            if (e.Context != TitleContext) continue;
            std::vector<std::string> texts = e.Translations;
            texts.push_back(e.Id);
            for (const std::string& text : texts) {
                std::string bytes, refused;
                if (!ToFontCharset(text, bytes, refused)) {
                    std::fprintf(stderr, "%s: the title line \"%s\" holds %s, which the title's font cannot draw\n",
                                 argv[a], text.c_str(), refused.c_str());
                    status = 1;
                }
            }
        }
    }
    return status;
}
