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
// One value as the text output shows it: a list's entry ("" without a selection), a text as
// it is.
std::string ShownValueText(const RadioParameters& p, RadioField field, int channel);
// One value for scripts: frequencies, the current channel and the rates as numbers, the
// other values as strings; null for a value not read (no text, no selection, no number).
CJson ValueJson(const RadioParameters& p, RadioField field, int channel);
// Every value under the keys of --set.
CJson ParametersJson(const RadioParameters& p);

std::string FormatPortsText(const std::vector<CSerialPortInfo>& ports, const CCliTexts& t);
CJson PortsJson(const std::vector<CSerialPortInfo>& ports);

// How JSON names a failure: "no-reply", "port-not-opened", ...
const char* FailureReason(RadioFailure failure);

// A port's outcome: port, device, command, ok, exit code and, on failure, the failing step,
// what the radio answered and the message.
CJson ResultJson(const CPortChoice& port, CliCommand command, const CRadioResult& result, const CCliTexts& t);
