// The smallest host of the library: loads a lap data file and prints its classes with the number
// of runners in each. Built against an installed VeskSystem by the CMakeLists.txt beside it, or
// with pkg-config:
//   g++ -std=c++20 EventSummary.cpp $(pkg-config --cflags --libs VeskSystem) -o EventSummary
#include <vesk/VeskSystem.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: EventSummary LAPFILE\n";
    return 2;
  }
  const auto system = vesk::clsVeskSystem::Create();
  if (!system->FileControl()->LoadLapFile(argv[1])) {
    std::cerr << "EventSummary: " << argv[1] << ": " << system->ErrorComment() << "\n";
    return 1;
  }
  std::cout << "library: " << vesk::clsVeskSystem::Version() << "\n";
  std::cout << "classes: " << system->ClassCount() << "\n";
  for (int32_t position = 1; position <= system->ClassCount(); ++position) {
    const auto cls = system->ClassData(position);
    std::cout << cls->ClassName() << ": " << cls->LapCount() << " runners\n";
  }
  // One entry per class, then one per course that several classes share.
  const auto list = system->ClassAndCourseList();  // kept: the loop must not outlive the list
  int32_t sharedCourses = 0;
  for (const std::string& entry : *list) {
    if (entry.starts_with(",")) ++sharedCourses;
  }
  std::cout << "courses shared by classes: " << sharedCourses << "\n";
  return 0;
}
