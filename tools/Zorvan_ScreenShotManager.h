#pragma once
// The screenshot key: each press of C saves the whole screen as a PNG file in the parent folder
// of the persistent data folder, named from the local time "Screenshot_{0:yyyyMMdd_Hmmss}.png"
// (the hour without a leading zero: Screenshot_20240303_90705.png at 9:07:05), and writes
// "Screen Shot Captured" to the log. Holding the key takes one picture. A second picture within
// the same second keeps the first: it is saved as "..._2.png" (then "_3", ...), and so is any
// picture whose name a file already has.
//
// One copy lives for the run (in the start scene); on its first frame it writes the persistent
// data folder to the log. The picture comes from the engine's off-screen renderer: the window's
// next frame, or without a window the frame drawn in memory.
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/engine/routine.h"
#include "tasks/Zorvan_Singleton.h"

class Zorvan_ScreenShotManager : public Zorvan_Singleton<Zorvan_ScreenShotManager> {
 public:
  // The file name for a local time.
  static std::string FileNameFor(const std::tm& local);
  // Where the pictures go: the parent folder of the persistent data folder.
  static std::filesystem::path Folder();

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  engine::Routine CaptureAtEndOfFrame();
  // The file for a picture named `name`: that name unless it was given out already or a file
  // has it, else the first free "<stem>_<n>.png".
  std::filesystem::path FreePath(const std::filesystem::path& folder, const std::string& name);

  std::string _lastName;  // the last name worked out, and how many pictures took it
  int _takenWithLastName = 0;
};
