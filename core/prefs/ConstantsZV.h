#pragma once
// Process-wide values shared by the analytics and ad code, and the preference store under the
// names that code uses. Nothing here is ever instantiated.
#include <string>
#include <string_view>

class ConstantsZV {
 public:
  ConstantsZV() = delete;

  // Gate of the analytics events: they do nothing while it is false. Not stored.
  static inline bool FirebaseInitilized = false;
  // Full-screen ad loads are refused while it equals "0". Not stored.
  static inline std::string adsRemoteConfigStatus = "1";

  static void SetPref(std::string_view KeyName, int Value);
  // The stored integer, 0 when absent.
  static int Getprefs(std::string_view KeyName);
  static void SetPrefstring(std::string_view KeyName, std::string_view _val);
  // The stored text, empty when absent.
  static std::string Getprefstring(std::string_view KeyName);
  // Stores 1 or 0. Returns false, and raises nothing, when the store refused the write.
  static bool SetBoolpref(std::string_view name, bool value);
  // True when the stored integer (0 when absent) equals 1.
  static bool GetBoolpref(std::string_view name);
  static void DeletePref(std::string_view pref);

  // Analytics events. They do nothing while FirebaseInitilized is false; otherwise, off phones
  // and tablets, they write the event name to the log (spaces in names become underscores).
  static void FBAnalytic_EventLevel_Started(std::string_view Mode, int level);
  static void FBAnalytic_EventLevel_pause(std::string_view Mode, int level);
  static void FBAnalytic_EventLevel_Complete(std::string_view Mode, int level);
  static void FBAnalytic_EventLevel_Fail(std::string_view Mode, int level);
  static void FBAnalytic_EventDesign(std::string_view eventName);
  static void NotificationsOpen(std::string_view eventname);
  static void Freecoins_Onwatchvieo() {}
};
