// Course data files of course setting programs: each leg's length from what the file gives (a
// LegLength, map positions, positions on the earth), the faults that refuse a file with their line,
// and the match of the file's courses to a system's courses by controls and by class.
#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include <string>
#include <string_view>
#include <vector>

#include "import/CourseDataMatch.h"
#include "import/ImportTestUtil.h"
#include "import/IofCourseData.h"
#include "platform/Xml.h"
#include "platform/XmlSchema.h"

namespace vesk {
namespace {

std::string CourseData(const std::string& races) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<CourseData xmlns=\"http://www.orienteering.org/datastandard/3.0\" iofVersion=\"3.0\">\n"
         "<Event><Name>Test</Name></Event>\n" +
         races + "</CourseData>\n";
}

std::string Control(const std::string& id, const std::string& places,
                    const std::string& type = "") {
  return "<Control" + (type.empty() ? "" : " type=\"" + type + "\"") + "><Id>" + id + "</Id>" +
         places + "</Control>\n";
}

std::string At(int x, int y) {
  return "<MapPosition unit=\"mm\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/>";
}

std::string On(const char* latitude, const char* longitude) {
  return "<Position lat=\"" + std::string(latitude) + "\" lng=\"" + longitude + "\"/>";
}

// A course control: "S", "31", "F", a type when the control's own is not meant, a LegLength.
std::string Point(const std::string& id, const std::string& type = "",
                  const std::string& legLength = "") {
  return "<CourseControl" + (type.empty() ? "" : " type=\"" + type + "\"") + "><Control>" + id +
         "</Control>" + (legLength.empty() ? "" : "<LegLength>" + legLength + "</LegLength>") +
         "</CourseControl>";
}

std::string Course(const std::string& name, const std::string& points,
                   const std::string& facts = "") {
  return "<Course><Name>" + name + "</Name>" + facts + points + "</Course>\n";
}

// One race on a map of 1:10000. The controls 31, 32 and X stand on the map and, all of them, at
// one place on the earth, so that a length from the earth would be 0; 41 and 42 stand on the
// earth alone. Each course shows one way of knowing a leg.
const std::string kRace = CourseData(
    "<RaceCourseData>\n"
    "<Map><Scale>10000</Scale><MapPositionTopLeft x=\"0\" y=\"200\"/>"
    "<MapPositionBottomRight x=\"300\" y=\"0\"/></Map>\n" +
    Control("S", On("60", "10") + At(0, 0), "Start") + Control("31", On("60", "10") + At(30, 40)) +
    Control("32", On("60", "10") + At(30, 100)) +
    Control("X", On("60", "10") + At(60, 70), "CrossingPoint") +
    Control("F", On("60", "10") + At(0, 100), "Finish") + Control("SE", On("60.0", "10.0")) +
    Control("41", On("60.001", "10.0")) + Control("42", On("60.001", "10.002")) +
    Course("Map", Point("S") + Point("31") + Point("32") + Point("F"),
           "<Length>1450.4</Length><Climb>35</Climb>") +
    Course("Earth", Point("SE", "Start") + Point("41") + Point("42") + Point("SE", "Finish"),
           "<Length>380</Length>") +
    Course("Given", Point("S", "", "70") + Point("31", "", "480") + Point("F")) +
    Course("Unknown", Point("S") + Point("31") + Point("A9") + Point("F", "", "200")) +
    Course("Crossing", Point("S") + Point("31") + Point("X") + Point("32") + Point("F")) +
    Course("Choice",
           "<CourseControl type=\"Start\"><Control>S</Control></CourseControl>"
           "<CourseControl><Control>31</Control><Control>32</Control></CourseControl>" +
               Point("F")) +
    "<ClassCourseAssignment><ClassName>H21</ClassName><CourseName>Map</CourseName>"
    "</ClassCourseAssignment>\n"
    "<ClassCourseAssignment><ClassName>D21</ClassName><CourseFamily>Long</CourseFamily>"
    "</ClassCourseAssignment>\n"
    "</RaceCourseData>\n");

std::string Text(const std::vector<std::optional<int32_t>>& numbers) {
  std::string text;
  for (const auto& number : numbers) {
    if (!text.empty()) text += ' ';
    text += number ? std::to_string(*number) : "-";
  }
  return text;
}

TEST(IofCourseData, FixturesAreValidCourseData) {
  for (const std::string& text :
       {kRace, CourseData("<RaceCourseData raceNumber=\"1\"/><RaceCourseData raceNumber=\"2\">" +
                          Course("Two", Point("S", "Start") + Point("F", "Finish")) +
                          "</RaceCourseData>")}) {
    const XmlParseResult parsed = ParseXmlText(text);
    ASSERT_TRUE(parsed) << parsed.error;
    Fault error;
    EXPECT_TRUE(ValidateAgainstSchema(parsed.document.get(), ImportDataPath("IOF.xsd"), error))
        << FormatFault(error) << "\n"
        << text;
  }
}

TEST(IofCourseData, EachLegFromWhatTheFileGives) {
  const IofCourseData data = ReadIofCourseData("", kRace);
  struct Case {
    const char* name;
    const char* codes;
    const char* legs;
  } cases[] = {
      // The map's mm times its scale, before the earth's positions.
      {"Map", "31 32", "500 600 300"},
      // The great circle: 0.001 degrees of latitude, as many of longitude at 60 degrees north.
      {"Earth", "41 42", "111 111 157"},
      // A LegLength before the positions; the start's own runs before the course.
      {"Given", "31", "480 671"},
      // A control the file does not define costs the legs it has no length for.
      {"Unknown", "31 -", "500 - 200"},
      // A crossing point lies on its leg, which is rounded as a whole (2 x 424.26 m).
      {"Crossing", "31 32", "500 849 300"},
      // A choice of controls has no one number nor place.
      {"Choice", "-", "- -"},
  };
  ASSERT_EQ(data.Courses.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const IofCourse& course = data.Courses[i];
    EXPECT_EQ(course.Name, cases[i].name);
    EXPECT_EQ(Text(course.Codes), cases[i].codes) << course.Name;
    EXPECT_EQ(Text(course.LegMetres), cases[i].legs) << course.Name;
  }
  EXPECT_EQ(data.Courses[0].Length, 1450);
  EXPECT_EQ(data.Courses[0].Climb, 35);
  EXPECT_EQ(data.Courses[1].Climb, 0);
  // The assignment that names a course family alone names no course.
  ASSERT_EQ(data.Assignments.size(), 1u);
  EXPECT_EQ(data.Assignments[0].ClassName, "H21");
  EXPECT_EQ(data.Assignments[0].CourseName, "Map");
}

TEST(IofCourseData, ReadsTheRaceAsked) {
  const std::string text =
      CourseData("<RaceCourseData raceNumber=\"1\">" + Course("One", Point("S") + Point("F")) +
                 "</RaceCourseData>\n<RaceCourseData raceNumber=\"2\">" +
                 Course("Two", Point("S") + Point("F")) + "</RaceCourseData>\n");
  EXPECT_EQ(ReadIofCourseData("", text, 0).Courses.at(0).Name, "One");
  EXPECT_EQ(ReadIofCourseData("", text, 2).Courses.at(0).Name, "Two");
  // One that names no race serves every race.
  EXPECT_EQ(ReadIofCourseData("", kRace, 3).Courses.size(), 6u);
}

TEST(IofCourseData, AFaultyFileIsRefusedAtItsLine) {
  const auto race = [](const std::string& inside) {
    return CourseData("<RaceCourseData>\n" + inside + "\n</RaceCourseData>\n");
  };
  struct Case {
    std::string text;
    int32_t race;
    const char* message;  // the whole message; the parser's own ends in its words
  } cases[] = {
      {race("<Course><Name>A & B</Name></Course>"), 0, "line 5, column 18: "},
      {"<?xml version=\"1.0\"?>\n<ResultList/>\n", 0,
       "line 2: the document is a <ResultList>, not an IOF XML 3.0 <CourseData>"},
      {race(Course("A", Point("S") + Point("31", "", "4.5km"))), 0,
       "line 5: <LegLength> \"4.5km\" is no length in metres"},
      {race(Course("A", Point("S") + Point("F"), "<Length>-3</Length>")), 0,
       "line 5: <Length> \"-3\" is no length in metres"},
      {race(Control("31", On("200", "10"))), 0, "line 5: <Position> lat \"200\" is no latitude"},
      {race(Control("31", "<MapPosition x=\"1\"/>")), 0, "line 5: <MapPosition> y is missing"},
      {race("<Map><Scale>none</Scale></Map>"), 0, "line 5: <Scale> \"none\" is no map scale"},
      {CourseData("<RaceCourseData raceNumber=\"1\"/>"), 2,
       "the file holds no course data of race 2"},
      {CourseData(""), 0, "the file holds no <RaceCourseData>"},
  };
  for (const Case& c : cases) {
    try {
      ReadIofCourseData("", c.text, c.race);
      ADD_FAILURE() << "no fault: " << c.text;
    } catch (const FaultError& e) {
      const std::string message = e.what();
      const std::string_view expected = c.message;
      EXPECT_EQ(expected.ends_with(": ") ? message.substr(0, expected.size()) : message, expected)
          << c.text;
    }
  }
  // A file that is not there is said to be missing, by its name.
  try {
    ReadIofCourseData("/nonexistent/courses.xml");
    ADD_FAILURE() << "no fault";
  } catch (const FaultError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/courses.xml"), std::string::npos)
        << e.what();
  }
}

// Courses 1-5 of a system: 31-32 (as "Map"), 51-52 (its class D21 assigned to "Earth" in another
// case), 61 (H35 assigned to "Earth", of two controls), 71-72 (H40 assigned to "Unknown", which
// lacks a leg) and 81 (H50 forked over "Map" and "Given").
const char* const kEvent = R"(<?xml version="1.0" encoding="UTF-8"?>
<tolvaro version="2.00" type="application/x-tolvaro2">
<event name="E" date="2024/05/01"/>
<classes>
<class name="H21" controls="2" course="1"/>
<class name="H20" length="5000" controls="2" course="1"/>
<class name="D21" controls="2" course="2"/>
<class name="H35" controls="1" course="3"/>
<class name="H40" controls="2" course="4"/>
<class name="H50" controls="1" course="5"/>
</classes>
<courses>
<course number="1" controls="2"><control index="1" unit-number="31"/><control index="2" unit-number="32"/></course>
<course number="2" controls="2"><control index="1" unit-number="51"/><control index="2" unit-number="52"/></course>
<course number="3" controls="1"><control index="1" unit-number="61"/></course>
<course number="4" controls="2"><control index="1" unit-number="71"/><control index="2" unit-number="72"/></course>
<course number="5" controls="1"><control index="1" unit-number="81"/></course>
</courses>
</tolvaro>
)";

TEST(CourseDataMatch, FindsEachCourseByItsControlsElseByItsClasses) {
  const auto system = clsVeskSystem::Create();
  ASSERT_TRUE(system->FileControl()->LoadLapFile("e.tvx", VESK_FILETYPE_AUTODETECT,
                                                 VESK_LOADMODE_NORMAL, kEvent))
      << system->ErrorComment();
  IofCourseData data = ReadIofCourseData("", kRace);
  data.Assignments = {{"d21", "Earth"}, {"H35", "Earth"}, {"H40", "Unknown"},
                      {"H50", "Map"},   {"H50", "Given"}, {"H21", "Unknown"}};
  const auto matches = MatchCourseData(*system, data);
  struct Case {
    int32_t course;
    const char* name;  // nullptr: no match
    int32_t length;
    const char* legs;
  } cases[] = {
      // By its controls, whatever its classes are assigned to.
      {1, "Map", 1450, "500 600 300"},
      // By its class, named in another case.
      {2, "Earth", 380, "111 111 157"},
      // By its class, but of another number of controls: no leg is known.
      {3, "Earth", 380, ""},
      // A course that lacks a leg gives none.
      {4, "Unknown", 0, ""},
      // A class of forked courses finds none.
      {5, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    const auto found = matches.find(c.course);
    if (c.name == nullptr) {
      EXPECT_EQ(found, matches.end()) << c.course;
      continue;
    }
    ASSERT_NE(found, matches.end()) << c.course;
    EXPECT_EQ(found->second.Name, c.name) << c.course;
    EXPECT_EQ(found->second.Length, c.length) << c.course;
    std::string legs;
    for (const int32_t metres : found->second.LegMetres) {
      legs += (legs.empty() ? "" : " ") + std::to_string(metres);
    }
    EXPECT_EQ(legs, c.legs) << c.course;
  }

  // The classes get length and climb where they have none; a figure they have stays.
  FillClassLengths(*system, matches);
  EXPECT_EQ(system->ClassData("H21")->Length, 1450);
  EXPECT_EQ(system->ClassData("H21")->Climb, 35);
  EXPECT_EQ(system->ClassData("H20")->Length, 5000);
  EXPECT_EQ(system->ClassData("H20")->Climb, 35);
  EXPECT_EQ(system->ClassData("D21")->Length, 380);
  EXPECT_EQ(system->ClassData("H50")->Length, 0);
}

}  // namespace
}  // namespace vesk
