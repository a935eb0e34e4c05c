#!/usr/bin/env python3
"""The installer's texts in every language of po/LINGUAS.

Its English texts are defined here, marked for xgettext as pgettext() calls
(po/Catalogues.cmake extracts them with the program's own), and translated
in the same po/LANG.po files. Writes an NSIS include of LangString lines,
and for each language a licence file that opens with that language's note
before the English text, which alone binds.

Usage: installer-texts.py SOURCE_DIR OUTPUT_DIR
"""
import os
import sys

# The languages NSIS's Modern UI is given, by the catalogues' names.
NSIS_LANGUAGES = {"pl": "POLISH"}


def pgettext(context, text):
    return context, text


# NSIS name: (context for the translators, English text)
TEXTS = {
    "SetupCaption": pgettext("installer: its window's title", "Migotek Setup"),
    "UninstallCaption": pgettext("uninstaller: its window's title", "Migotek Uninstall"),
    "WelcomeTitle": pgettext("installer: the first page's title", "Welcome to the Migotek Setup"),
    "WelcomeText": pgettext(
        "installer: the first page",
        "This will install Migotek, a full-screen toy for children of two to four "
        "who are learning to use a mouse, for every account of this computer.\n\n"
        "Click Next to continue."),
    "LicenceSubtitle": pgettext("installer: the licence page's header",
                                "Please read the licence before installing Migotek."),
    "LicenceBottom": pgettext("installer: under the licence",
                              "If you accept the licence, click I Agree to install Migotek."),
    "FolderSubtitle": pgettext("installer: the folder page's header",
                               "Choose the folder in which to install Migotek."),
    "FolderText": pgettext(
        "installer: the folder page",
        "Setup will install Migotek in the following folder. To install in a different folder, "
        "click Browse and select another folder. Click Install to start the installation."),
    "FinishTitle": pgettext("installer: the last page's title", "Migotek is installed"),
    "FinishText": pgettext(
        "installer: the last page",
        "Migotek is in the Start menu. Alt+F4 ends it.\n\nClick Finish to close Setup."),
    "RunToy": pgettext("installer: a tick box on the last page", "Run Migotek"),
    "DesktopLink": pgettext("installer: a tick box on the last page", "Put a link to Migotek on the desktop"),
    "ToyRunning": pgettext(
        "installer and uninstaller: a question",
        "Migotek is running. Click OK to end it and go on, or Cancel to stop."),
    "ToyNotEnded": pgettext(
        "installer and uninstaller: a question",
        "Migotek could not be ended. End it with Alt+F4 and click Retry, or click Cancel to stop."),
    "UninstallTitle": pgettext("uninstaller: the page's header", "Uninstall Migotek"),
    "UninstallSubtitle": pgettext("uninstaller: the page's header", "Remove Migotek from this computer."),
}

# Above the English licence text in every other language.
LICENCE_NOTE = pgettext(
    "installer: before the licence",
    "Migotek is given under the MIT licence below. Only its English text binds; in short: "
    "anyone may use, copy, change and hand out Migotek, free of charge, keeping this "
    "notice, and it comes without any warranty.")


def unquote(line):
    """The text of one quoted line of a .po file."""
    body = line[line.index('"') + 1:line.rindex('"')]
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            i += 1
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(body[i], "\\" + body[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_po(path):
    """{(context, msgid): msgstr} of a .po file's translated, current entries."""
    entries, entry, field, fuzzy = {}, {}, None, False

    def finish():
        nonlocal entry, fuzzy
        if "msgid" in entry and entry.get("msgstr") and not fuzzy:
            entries[(entry.get("msgctxt"), entry["msgid"])] = entry["msgstr"]
        entry, fuzzy = {}, False

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line:
                finish()
                field = None
            elif line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("#"):
                continue
            elif line.startswith(("msgctxt ", "msgid ", "msgstr ")):
                if line.startswith("msgctxt ") and "msgid" in entry:
                    finish()
                field = line.split(" ", 1)[0]
                entry[field] = unquote(line)
            elif line.startswith('"') and field:
                entry[field] += unquote(line)
    finish()
    return entries


def nsis(text):
    """A text as an NSIS string's inside."""
    return text.replace("$", "$$").replace('"', '$\\"').replace("\n", "$\\r$\\n")


def main(source, out):
    with open(os.path.join(source, "po", "LINGUAS"), encoding="utf-8") as f:
        languages = [w for line in f if not line.lstrip().startswith("#") for w in line.split()]
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    os.makedirs(out, exist_ok=True)
    lines = []
    licences = [("ENGLISH", "LICENSE-en.txt", licence)]
    for name, (context, text) in TEXTS.items():
        lines.append('LangString %s ${LANG_ENGLISH} "%s"' % (name, nsis(text)))
    for language in languages:
        if language not in NSIS_LANGUAGES:
            continue
        nsis_language = NSIS_LANGUAGES[language]
        catalogue = read_po(os.path.join(source, "po", language + ".po"))
        for name, key in TEXTS.items():
            # A text not yet translated stays English, as in the program.
            lines.append('LangString %s ${LANG_%s} "%s"' % (name, nsis_language, nsis(catalogue.get(key, key[1]))))
        note = catalogue.get(LICENCE_NOTE, LICENCE_NOTE[1])
        licences.append((nsis_language, "LICENSE-%s.txt" % language, note + "\n\n" + licence))
    for nsis_language, file_name, text in licences:
        # Windows' line ends and a byte-order mark: NSIS then reads it as UTF-8.
        with open(os.path.join(out, file_name), "w", encoding="utf-8-sig", newline="\r\n") as f:
            f.write(text)
        lines.append('LicenseLangString Licence ${LANG_%s} "%s"' % (nsis_language, os.path.join(out, file_name)))
    with open(os.path.join(out, "texts.nsh"), "w", encoding="utf-8-sig") as f:
        f.write("; Made by dist/windows/installer-texts.py from po/*.po.\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
