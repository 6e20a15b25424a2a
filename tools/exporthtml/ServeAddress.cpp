/*
 * Parses the address and port to serve at and writes them back as text. ReadServeAddress splits
 * the text by its form, then has the helpers check the numeric address and the port.
 * AddressAndPort restores the brackets that parsing removed, and SiteUrl builds on it.
 */
#include "tools/exporthtml/ServeAddress.h"

#include <arpa/inet.h>

namespace vesk {
namespace {

bool IsIpv4(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& text) {
  in6_addr address{};
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// Five digits at most keep std::stoi within range. The port is stored before the upper limit is
// tested, so it counts only when the result is true.
bool ReadPort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
    return false;
  }
  port = std::stoi(std::string(text));
  return port <= 65535;
}

}  // namespace

bool ReadServeAddress(std::string_view Text, std::string& Address, int& Port, std::string& Error) {
  const std::string given(Text);
  const auto refuse = [&](const std::string& why) {
    Error = "--serve needs [ADDRESS:]PORT" + why + ", not \"" + given + "\"";
    return false;
  };
  std::string address = kLoopbackAddress;
  std::string_view port = Text;
  if (Text.starts_with('[')) {
    const size_t close = Text.find("]:");
    if (close == Text.npos) return refuse(" (an IPv6 address as [ADDRESS]:PORT)");
    // For "[::1]:8080" close is 4, which gives "::1" and "8080".
    address = std::string(Text.substr(1, close - 1));
    port = Text.substr(close + 2);
    if (!IsIpv6(address)) return refuse(" with a numeric IPv6 address");
  } else if (const size_t colon = Text.rfind(':'); colon != Text.npos) {
    // Splitting at the last colon turns an unbracketed "::1:8080" into "::1", which fails the IPv4
    // check.
    address = std::string(Text.substr(0, colon));
    port = Text.substr(colon + 1);
    if (!IsIpv4(address)) return refuse(" with a numeric IPv4 address such as 0.0.0.0");
  }
  if (!ReadPort(port, Port)) return refuse(" with a port from 0 to 65535");
  Address = address;
  return true;
}

std::string AddressAndPort(const std::string& Address, int Port) {
  // Only an IPv6 address contains a colon, so that decides the brackets.
  const bool ipv6 = Address.find(':') != std::string::npos;
  return (ipv6 ? "[" + Address + "]" : Address) + ":" + std::to_string(Port);
}

std::string SiteUrl(const std::string& Address, int Port) {
  return "http://" + AddressAndPort(Address, Port) + "/";
}

}  // namespace vesk
