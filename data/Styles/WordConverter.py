#!/usr/bin/env python3
"""Turns a report written as RTF into a Word 97 document with LibreOffice.

The report writer writes the RTF under the document's final ".doc" name and
runs this script (never through a shell):

    python3 WordConverter.py --check
    python3 WordConverter.py --document PATH --title TEXT --template PATH
                             --profile FOLDER [--soffice PROGRAM]

--check only answers whether the conversion can run (python3-uno imports and
soffice is on PATH). A conversion starts a headless LibreOffice with the
private profile FOLDER (a running LibreOffice would otherwise take the job),
opens the RTF, sets the title, takes the styles of the template, sets A4 and
the margins (failures there are ignored), widens the tables to the page,
gives the body pages a footer with the title and the page number, updates
the table of contents from the headings of levels 1 to 3 and saves the document as Word 97 under a temporary
name that is then renamed over PATH, so a failed run leaves the old file.
A failure after the document was opened still saves it, then the script
ends with status 1. Every failure is one line on standard error; status 3
means LibreOffice or its Python bridge is missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

CONNECT_SECONDS = 90


def fail(message, status):
    sys.stderr.write(message.replace("\n", " ") + "\n")
    sys.exit(status)


def prop(name, value):
    import uno  # noqa: F401 (loaded by main)
    from com.sun.star.beans import PropertyValue
    value_holder = PropertyValue()
    value_holder.Name = name
    value_holder.Value = value
    return value_holder


def connect(soffice, profile):
    import uno
    pipe = "tallador_word_%d" % os.getpid()
    office = subprocess.Popen(
        [soffice, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
         "--nolockcheck", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + CONNECT_SECONDS
    while True:
        try:
            context = resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except Exception as error:  # LibreOffice is still starting
            if office.poll() is not None:
                fail("LibreOffice ended while starting (status %d)" % office.returncode, 3)
            if time.monotonic() > deadline:
                office.kill()
                fail("LibreOffice did not start: %s" % error, 3)
            time.sleep(0.25)
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    return office, desktop


def points_to_hundredths_mm(points):
    return int(round(points * 2540 / 72))


def set_up_pages(document):
    styles = document.StyleFamilies.getByName("PageStyles")
    for name in ("Standard", "Default Page Style"):
        if styles.hasByName(name):
            page = styles.getByName(name)
            break
    else:
        return None
    try:
        page.Width = 21000
        page.Height = 29700
    except Exception:
        pass
    try:
        page.TopMargin = points_to_hundredths_mm(65)
        page.BottomMargin = points_to_hundredths_mm(65)
        page.LeftMargin = points_to_hundredths_mm(70)
        page.RightMargin = points_to_hundredths_mm(70)
    except Exception:
        pass
    return page


def widen_tables(document):
    tables = document.TextTables
    for index in range(tables.Count):
        table = tables.getByIndex(index)
        table.HoriOrient = 2  # full width: 100 % of the text area


def add_footer(document, page):
    """The title, two tabs, "Page " and the page number on every page after
    the first (the title page keeps none)."""
    page.FooterIsOn = True
    footer = page.FooterText
    cursor = footer.createTextCursor()
    title = document.createInstance("com.sun.star.text.textfield.docinfo.Title")
    footer.insertTextContent(cursor, title, False)
    footer.insertString(cursor, "\t\tPage ", False)
    number = document.createInstance("com.sun.star.text.textfield.PageNumber")
    number.NumberingType = 4  # arabic
    number.SubType = 1  # the current page
    footer.insertTextContent(cursor, number, False)
    first = document.Text.createEnumeration().nextElement()
    first.PageDescName = "First Page"


def number_headings(document):
    """Gives "Heading 1" to "Heading 9" their outline levels, as Word's own
    heading styles always have them: the contents are made from the outline,
    and the RTF's style sheet and the template carry no levels."""
    styles = document.StyleFamilies.getByName("ParagraphStyles")
    for level in range(1, 10):
        name = "Heading %d" % level
        if styles.hasByName(name):
            styles.getByName(name).OutlineLevel = level


def update_contents(document):
    number_headings(document)
    indexes = document.DocumentIndexes
    for index in range(indexes.Count):
        indexes.getByIndex(index).update()
    document.TextFields.refresh()


def convert(args):
    import uno
    path = os.path.abspath(args.document)
    if not os.path.isfile(path):
        fail("The document %s does not exist" % path, 1)
    os.makedirs(args.profile, mode=0o700, exist_ok=True)
    office, desktop = connect(args.soffice, args.profile)
    failure = None
    try:
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(path), "_blank", 0,
            (prop("Hidden", True), prop("FilterName", "Rich Text Format")))
        if document is None:
            fail("LibreOffice could not open %s" % path, 1)
        try:
            document.DocumentProperties.Title = args.title
            if args.template:
                if not os.path.isfile(args.template):
                    raise RuntimeError("The template %s could not be found" % args.template)
                document.StyleFamilies.loadStylesFromURL(
                    uno.systemPathToFileUrl(args.template),
                    (prop("OverwriteStyles", True), prop("LoadPageStyles", False)))
            page = set_up_pages(document)
            widen_tables(document)
            if page is not None:
                add_footer(document, page)
            update_contents(document)
        except Exception as error:
            failure = str(error) or error.__class__.__name__
        temporary = os.path.join(os.path.dirname(path),
                                 ".%s.%d.converting" % (os.path.basename(path), os.getpid()))
        try:
            document.storeToURL(uno.systemPathToFileUrl(temporary),
                                (prop("FilterName", "MS Word 97"), prop("Overwrite", True)))
            os.replace(temporary, path)
        finally:
            if os.path.exists(temporary):
                os.remove(temporary)
            document.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with LibreOffice
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()
    if failure:
        fail(failure, 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--document")
    parser.add_argument("--title", default="")
    parser.add_argument("--template", default="")
    parser.add_argument("--profile")
    parser.add_argument("--soffice", default="soffice")
    args = parser.parse_args()
    try:
        import uno  # noqa: F401
    except ImportError as error:
        fail("the LibreOffice Python bridge (python3-uno) is not installed: %s" % error, 3)
    soffice = shutil.which(args.soffice)
    if not soffice:
        fail("LibreOffice (%s) was not found on PATH" % args.soffice, 3)
    args.soffice = soffice
    if args.check:
        return
    if not args.document or not args.profile:
        fail("--document and --profile are needed", 2)
    try:
        convert(args)
    except SystemExit:
        raise
    except Exception as error:
        fail(str(error) or error.__class__.__name__, 1)


if __name__ == "__main__":
    main()
