#!/usr/bin/env python3
"""Writes the dock guides the program ships: data/Help/TalladorAmbertin43.Guides.

Each dock of the main window shows its guide when the Guide item of its
locations box is chosen (and at its first visit): what the dock is for, its
first steps and links to its commands. The program reads this file and
never writes it; its form is the XML filer's (a TGuides list of TGuide
objects), texts with CR LF for line breaks and label markup (<b>, <i>,
<a link>) stored encoded. A link names a command the dock answers (its
DoGuideLink); the view tests check that every link here is one its dock
knows.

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
    ("Summaries", "Summaries: your analysis", 0, [
        "An analysis summarises the hits of your open storages along the dimensions of its "
        "style: users, sites, days, protocols, profiles and more. Its first level is an "
        "overview with one row per summary; each summary is a table you can sort, search with"
        " Find and see as a chart.",
        "",
        "<b>First steps</b>",
        "1. <a analysis>Run an analysis</a>: choose a style (or a saved analysis, or your own"
        " set of summaries), the storages, and the dates, times or filters to keep. <a "
        "lastAnalysis>Run the last analysis</a> again with the same choices.",
        "2. Double-click a row of the overview to open its summary; double-click a row of a "
        "summary, or select rows and choose Drilldown, to see the summaries of just those "
        "items. The locations box leads back up; below the first level, Individual hits lists"
        " the hits behind the level with their captured content.",
        "3. Put items into <a aliases>aliases</a> and <a profiles>profiles</a> from the "
        "table's menu, <a export>export the views</a>, or <a newReport>make a report</a> from"
        " a <a templates>template</a>.",
        "",
        "The storages are opened in <a storages>Storages</a>.",
    ]),
    ("Reports", "Reports: the documents you wrote", 0, [
        "Reports lists the files of the reports folder: the reports written from templates by"
        " you or by tasks, in HTML, the report container, Word, CSV or text.",
        "",
        "<b>First steps</b>",
        "1. <a newreport>Generate a new report</a>: the report wizard takes a template of <a "
        "templates>Templates</a>, the storages of <a storages>Storages</a> and the dates to "
        "report on.",
        "2. Open a report in your browser or its program with a double click; mail it, "
        "publish a report container to a folder, or make it a program that shows itself.",
        "3. Reports group items by the <a aliases>aliases</a> and the <a "
        "profiles>profiles</a> you set.",
        "",
        "Reports you no longer need are deleted from the task pad, one or all.",
    ]),
    ("Templates", "Templates: reports you define once", 0, [
        "A template says what a report holds: a tree of elements, each a summary (users, "
        "sites, days and more) shown as a table or a chart, and below it the summaries of "
        "each of its items.",
        "",
        "<b>First steps</b>",
        "1. <a newTemplate>Add a template</a>, or open one of the shipped templates and edit "
        "its elements: drag them to reorder, and open one to choose its summary, selection, "
        "order, table columns and chart.",
        "2. <a newReport>Generate a report</a> from the chosen template; the written reports "
        "are listed in <a reports>Reports</a>.",
        "3. Write reports from a template at set times from <a tasks>Tasks</a>, or look at "
        "the same summaries interactively in <a summaries>Summaries</a>.",
        "",
        "File | Open templates merges the templates of another file.",
    ]),
    ("Aliases", "Aliases: names you choose", 0, [
        "An alias gives the items of a summary the names you choose: user names, site names "
        "or file types, or users grouped into departments. Each alias holds groups, and each "
        "group the items (or wildcard masks such as *.example.com) it takes.",
        "",
        "<b>First steps</b>",
        "1. <a newAlias>Add an alias</a>, then add its groups with their items; import them "
        "from a CSV file, or import the users and groups of a directory.",
        "2. Open an alias and show its unassigned list: the names in your storages or the "
        "open analysis that no group takes yet. Drag them onto a group, or make new groups of"
        " them.",
        "3. Troubleshoot Aliases lists items two groups share and items that can never be "
        "matched.",
        "",
        "The aliases take effect in <a summaries>Summaries</a> and in the <a "
        "reports>reports</a> you write.",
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
    ("Tasks", "Tasks: work done at set times", 0, [
        "A batch task imports new hits into storages and writes reports from templates, "
        "unattended: at a set time from your crontab, or with -Task and its name on the "
        "command line.",
        "",
        "<b>First steps</b>",
        "1. <a addTask>Add a task</a>: name it, add its actions (imports, reloads, reports, "
        "IP resolution, splits) and its schedules.",
        "2. Run a task, the selected tasks or all of them from here, with progress and Stop; "
        "each task keeps the result of its last run.",
        "3. The storages it fills are in <a storages>Storages</a>, and the reports it writes "
        "in <a reports>Reports</a>.",
        "",
        "A scheduled run needs no window; its result is also written to the text log.",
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
