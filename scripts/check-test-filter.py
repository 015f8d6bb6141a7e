#!/usr/bin/env python3
"""Fails when a name of a GoogleTest filter matches no test of the programs.

    check-test-filter.py 'Suite*:*Thread*' PROGRAM...

Each positive pattern of the filter (the part before any '-') must match the
full name (Suite.Test) of at least one test the programs list; a phase that
names a suite its build no longer compiles would otherwise pass having run
nothing. The patterns are matched as GoogleTest matches them: '*' any text,
'?' any one character.
"""
import re
import subprocess
import sys


def listed_tests(program):
    """The full names of the tests `program` holds."""
    out = subprocess.run([program, "--gtest_list_tests"], check=True,
                         capture_output=True, text=True).stdout
    names, suite = [], ""
    for line in out.splitlines():
        line = line.split("#", 1)[0].rstrip()
        if not line:
            continue
        if line.startswith(" "):
            names.append(suite + line.strip())
        else:
            suite = line.strip()
    return names


def pattern_matcher(pattern):
    """A whole-name matcher of a GoogleTest pattern ('[' is an ordinary character there)."""
    text = re.escape(pattern).replace(r"\*", ".*").replace(r"\?", ".")
    return re.compile(text + r"\Z", re.DOTALL)


def unmatched_patterns(gtest_filter, names):
    """The positive patterns of `gtest_filter` that match none of `names`."""
    positive = gtest_filter.split("-", 1)[0]
    patterns = [p for p in positive.split(":") if p]
    return [p for p in patterns
            if not any(pattern_matcher(p).match(name) for name in names)]


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip())
    names = [name for program in argv[2:] for name in listed_tests(program)]
    missing = unmatched_patterns(argv[1], names)
    for pattern in missing:
        print(f"check-test-filter: '{pattern}' matches no test of "
              f"{len(argv) - 2} programs ({len(names)} tests)", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
