// Telnet-family links ("telnet", "rlogin", "tn3270"): handed to the configured telnet program,
// or the user is told where to connect.
#pragma once
#include <cstdint>
#include <string>

struct Request;
struct WindowContext;

int16_t Telnet_Load(Request* request, WindowContext* window);
// Runs the [Helpers] telnet template for a host text ("user@host:port/"), or reports where to
// connect: always 29999.
int16_t Telnet_Run(const char* scheme, const char* host);
// The command line of the template with host and user each put in as one quoted argument; ""
// when the link cannot be given to a program safely (a host or user that reads as an option).
std::string Telnet_CommandLine(const char* template_text, const char* host, const char* user);
// The three protocol records.
void Telnet_Register();
