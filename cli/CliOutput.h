// What the command line prints: parameters, the port list and each port's result, as text
// for people or as JSON for scripts (one object per port, each on one line).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliTexts.h"
#include "parameters/RadioParameters.h"
#include "radio_link/SerialPorts.h"

using CJson = nlohmann::ordered_json;

// One line, strings escaped; bytes that are not UTF-8 become U+FFFD rather than failing.
std::string JsonLine(const CJson& json);

// Every value a Read fills in, under the window's captions, one a line.
std::string FormatParametersText(const RadioParameters& p, const CCliTexts& t);
// The same values under the keys of --set (lists as their entry text, null for none).
CJson ParametersJson(const RadioParameters& p);

std::string FormatPortsText(const std::vector<CSerialPortInfo>& ports, const CCliTexts& t);
CJson PortsJson(const std::vector<CSerialPortInfo>& ports);

// A port's outcome: port, device, command, ok, exit code and, on failure, the failing step,
// what the radio answered and the message.
CJson ResultJson(const CPortChoice& port, CliCommand command, const CRadioResult& result, const CCliTexts& t);
