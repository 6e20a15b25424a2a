// The address of the export program's --serve option: "[ADDRESS:]PORT". A port alone listens on
// the loopback address only, so that the pages reach other machines only when the user names an
// address ("0.0.0.0:8080" for every interface, "192.168.1.5:8080" for one); an IPv6 address stands
// in brackets ("[::1]:8080"). Addresses are numeric: a host name would need a look-up that an
// event's local network may not answer.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

inline constexpr const char* kLoopbackAddress = "127.0.0.1";

// Reads Text into Address (without brackets) and Port (0 to 65535; 0 lets the system pick a free
// one). Returns false with Error set when Text has another form.
bool ReadServeAddress(std::string_view Text, std::string& Address, int& Port, std::string& Error);

// Address and port as they are written together: "127.0.0.1:8080", "[::1]:8080".
std::string AddressAndPort(const std::string& Address, int Port);

// The address of the site in a browser's form: "http://127.0.0.1:8080/", "http://[::1]:8080/".
std::string SiteUrl(const std::string& Address, int Port);

}  // namespace vesk
