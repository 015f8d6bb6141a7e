#!/usr/bin/env python3
"""Writes the dock guides the program ships: data/Help/TalladorAmbertin43.Guides.

Each dock of the main window shows its guide when the Guide item of its
locations box is chosen (and at its first visit): what the dock is for, its
first steps and links to its commands. The program reads this file and
never writes it; its form is the XML filer's (a TGuides list of TGuide
objects), texts with CR LF for line breaks and label markup (<b>, <i>,
<a link>) stored encoded. A link names a command the dock answers (its
DoGuideLink); the app tests check that every link here is one its dock
knows. Docks whose views are not built yet say in one line what they will
hold.

Run from the repository root: python3 scripts/make-guides.py
"""

import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Help",
                   "TalladorAmbertin43.Guides")

# (dock name, title, help topic, lines); the lines are joined with CR LF.
GUIDES = [
    ("Home", "Welcome to Tallador Ambertin", 1, [
        "Tallador Ambertin reads the logs of your proxies, firewalls, web and mail servers into "
        "compressed storages, and summarises who used what, when and how much.",
        "",
        "<b>First steps</b>",
        "1. <a import>Import your log files</a>: the import wizard makes a storage, asks the "
        "log format and the files, and reads them in.",
        "2. See your storages, their inputs and what each import found in "
        "<a storages>Storages</a>.",
        "3. Set where storages, reports and templates are kept, the units and the colours in "
        "<a options>Tools | Options</a>.",
        "",
        "The list on this page leads to every view. Each view has a guide like this one: choose "
        "Guide in its locations box, or press F1.",
    ]),
    ("Storages", "Storages: your imported logs", 0, [
        "A storage holds the hits of the log files you import, compressed, and the list of its "
        "inputs: the files, folders and archives it was filled from.",
        "",
        "<b>First steps</b>",
        "1. <a imports>Import log files</a>: choose or create a storage, the log format, the "
        "files, and dates or times to keep if you want only part of them.",
        "2. Open a storage to see its inputs. <i>Import new hits</i> reads what was added to "
        "them since; <i>Reload all hits</i> reads them again from the start.",
        "3. An import that met lines it could not read lists them: review them from the inputs "
        "summary, or <a support>mail them to support</a>.",
        "",
        "Storages are kept in the folder named \"Storages\" in "
        "<a locations>Tools | Options | Locations</a>.",
    ]),
    ("Summaries", "Summaries", 0, [
        "Summaries will show the hits of your storages by user, site, day, protocol and more, "
        "with drill-downs to the lines behind them; this view is not part of this version yet.",
    ]),
    ("Reports", "Reports", 0, [
        "Reports will list the report documents you have written and open them; this view is "
        "not part of this version yet.",
    ]),
    ("Templates", "Templates", 0, [
        "Templates will hold the reports you define once and write again from here and from "
        "Tasks; this view is not part of this version yet.",
    ]),
    ("Aliases", "Aliases", 0, [
        "Aliases will give user names, site names and file types the names you choose and "
        "group users into departments; this view is not part of this version yet.",
    ]),
    ("Profiles", "Profiles: kinds of browsing", 7, [
        "A profile is a kind of browsing, such as news or shopping, told by keywords: a hit "
        "whose site and path hold one of a profile's include keywords falls into that profile, "
        "unless one of its exclude keywords is there too. Hits no profile takes fall into "
        "Miscellaneous.",
        "",
        "<b>First steps</b>",
        "1. <a addProfile>Add a profile</a> with its include and exclude keywords, or "
        "<a importProfilesCSV>import profiles from a CSV file</a>.",
        "2. <i>Troubleshoot profiles</i> finds keywords two profiles share and keywords that "
        "can never be matched.",
        "3. After a change, <i>Apply profiles</i> makes the open analysis in "
        "<a summaries>Summaries</a> again.",
        "",
        "<a exportProfilesCSV>Export your profiles to a CSV file</a> to edit them elsewhere, "
        "or read <a aboutProfiles>more about profiles</a>.",
    ]),
    ("Tasks", "Tasks", 0, [
        "Tasks will list the batch tasks that import new hits and write reports at set times; "
        "this view is not part of this version yet (a task runs with -Task and its name).",
    ]),
]


def encode(text):
    """The XML filer's encoding of a string kept in a CDATA section."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    lines = ['<object name="Guides" classname="TGuides">',
             '    <boolean name="Default">True</boolean>',
             '    <boolean name="Prevent">False</boolean>']
    for index, (name, title, help_topic, text) in enumerate(GUIDES):
        lines += [
            '    <item name="Item[%d]">' % index,
            '      <object name="Object" classname="TGuide">',
            '        <string name="Name"><![CDATA[%s]]></string>' % encode(name),
            '        <string name="Title"><![CDATA[%s]]></string>' % encode(title),
            '        <string name="Text"><![CDATA[%s]]></string>' % encode("\r\n".join(text)),
            '        <integer name="Help">%d</integer>' % help_topic,
            '        <boolean name="Show">True</boolean>',
            '      </object>',
            '    </item>']
    lines.append('</object>')
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
