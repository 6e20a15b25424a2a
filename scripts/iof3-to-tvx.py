#!/usr/bin/env python3
"""Converts an IOF XML 3.0 ResultList into a lap data file (.tvx).

    scripts/iof3-to-tvx.py [--rename OLD=NEW]... [--filename KEY] [--terrain TEXT] IOF3.xml OUT.tvx

Standard library only. Every ClassResult becomes a class, every PersonResult a runner, and the
control codes of the first runner of each class give its course; classes whose code lists are equal
share one course.

Lap times come from the cumulative split times. A control without a time is written as a skipped
leg ("+") when a later control or the finish has a time, so that the next real lap covers the span;
with nothing after it, as no data ("-"). Statuses become the result codes of the lap data file:
MissingPunch "MP", DidNotFinish "DNF", DidNotStart "DNS", OverTime "OCL", Disqualified "DSQ", and
any other status that is not OK "DNQ".
"""

import argparse
import sys
import xml.etree.ElementTree as ET
from datetime import datetime

IOF = "{http://www.orienteering.org/datastandard/3.0}"

STATUS_CODES = {
    "MissingPunch": "MP",
    "DidNotFinish": "DNF",
    "DidNotStart": "DNS",
    "OverTime": "OCL",
    "Disqualified": "DSQ",
}


def child_text(element, path):
    found = element.find("/".join(IOF + part for part in path.split("/")))
    return found.text.strip() if found is not None and found.text else ""


def clock(seconds):
    seconds = int(round(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


def number(text):
    try:
        return int(float(text))
    except ValueError:
        return 0


def lap_texts(splits, finish):
    """Lap time texts of the legs 1..len(splits)+1 from cumulative times (None: no time)."""
    times = list(splits) + [finish]
    texts = []
    previous = 0
    for i, t in enumerate(times):
        if t is None:
            later = any(x is not None for x in times[i + 1:])
            texts.append("+" if later else "-")
            continue
        lap = t - previous
        previous = t
        texts.append(clock(lap) if lap > 0 else "-")
    return texts


def start_clock(iso):
    if not iso:
        return ""
    try:
        moment = datetime.fromisoformat(iso)
    except ValueError:
        return ""
    return "%d:%02d:%02d" % (moment.hour, moment.minute, moment.second)


def convert(source, renames, event_key, terrain):
    root = ET.parse(source).getroot()
    if root.tag != IOF + "ResultList":
        raise SystemExit("iof3-to-tvx: %s: not an IOF 3.0 ResultList" % source)
    # The list's own creation time, so that a conversion gives the same file every time.
    try:
        created = datetime.fromisoformat(root.get("createTime", "")).strftime("%Y/%m/%d %H:%M:%S")
    except ValueError:
        created = "2000/01/01 00:00:00"

    out = ET.Element("tolvaro", {
        "version": "2.00",
        "filedate": created,
        "type": "application/x-tolvaro2",
    })
    meta = ET.SubElement(out, "meta")
    ET.SubElement(meta, "file", {
        "type": "create",
        "application": "iof3-to-tvx.py",
        "date": created,
    })
    event = root.find(IOF + "Event")
    event_attrs = {"name": child_text(event, "Name")}
    date = child_text(event, "StartTime/Date")
    if date:
        event_attrs["date"] = date.replace("-", "/")
    if terrain:
        event_attrs["terrain"] = terrain
    if event_key:
        event_attrs["filename"] = event_key
    ET.SubElement(out, "event", event_attrs)

    classes = ET.SubElement(out, "classes")
    courses = []  # lists of control codes; the course number is the position + 1
    for class_result in root.findall(IOF + "ClassResult"):
        name = child_text(class_result, "Class/Name")
        name = renames.get(name, name)
        people = class_result.findall(IOF + "PersonResult")
        codes = []
        if people:
            result = people[0].find(IOF + "Result")
            codes = [child_text(s, "ControlCode") for s in result.findall(IOF + "SplitTime")]
        if codes not in courses:
            courses.append(codes)
        attrs = {"name": name}
        for attr, path in (("length", "Course/Length"), ("climb", "Course/Climb")):
            if number(child_text(class_result, path)):
                attrs[attr] = str(number(child_text(class_result, path)))
        if codes:
            attrs["controls"] = str(len(codes))
        attrs["course"] = str(courses.index(codes) + 1)
        class_element = ET.SubElement(classes, "class", attrs)

        for person in people:
            result = person.find(IOF + "Result")
            runner = {"name": " ".join(filter(None, (child_text(person, "Person/Name/Given"),
                                                      child_text(person, "Person/Name/Family"))))}
            if number(child_text(result, "BibNumber")):
                runner["id"] = str(number(child_text(result, "BibNumber")))
            if number(child_text(result, "ControlCard")):
                runner["ecard"] = str(number(child_text(result, "ControlCard")))
            club = child_text(person, "Organisation/Name")
            if club:
                runner["club"] = club
            status = child_text(result, "Status")
            if status != "DidNotStart":
                start = start_clock(child_text(result, "StartTime"))
                if start and start != "0:00:00":
                    runner["start"] = start
            total = number(child_text(result, "Time"))
            if status == "OK":
                runner["result"] = clock(total)
            else:
                runner["result"] = STATUS_CODES.get(status, "DNQ")
            if status == "OK" and child_text(result, "Position"):
                runner["rank"] = child_text(result, "Position")
            runner_element = ET.SubElement(class_element, "runner", runner)

            splits = []
            for split in result.findall(IOF + "SplitTime"):
                time = child_text(split, "Time")
                splits.append(number(time) if time and split.get("status") != "Missing" else None)
            splits = (splits + [None] * len(codes))[:len(codes)]
            finish = total if total > 0 and status not in ("DidNotFinish", "DidNotStart") else None
            for index, text in enumerate(lap_texts(splits, finish), start=1):
                ET.SubElement(runner_element, "leg", {"index": str(index), "laptime": text})

    course_list = ET.SubElement(out, "courses")
    for number_, codes in enumerate(courses, start=1):
        course = ET.SubElement(course_list, "course",
                               {"number": str(number_), "controls": str(len(codes))})
        for index, code in enumerate(codes, start=1):
            ET.SubElement(course, "control", {"index": str(index), "unit-number": code})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rename", action="append", default=[], metavar="OLD=NEW",
                        help="give a class another name")
    parser.add_argument("--filename", default="", help="the event's file name key")
    parser.add_argument("--terrain", default="", help="the event's terrain text")
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    renames = {}
    for pair in args.rename:
        old, sep, new = pair.partition("=")
        if not sep:
            parser.error("--rename takes OLD=NEW")
        renames[old] = new
    tree = ET.ElementTree(convert(args.source, renames, args.filename, args.terrain))
    with open(args.target, "wb") as out:
        tree.write(out, encoding="UTF-8", xml_declaration=True)
    print("iof3-to-tvx: wrote %s" % args.target, file=sys.stderr)


if __name__ == "__main__":
    main()
