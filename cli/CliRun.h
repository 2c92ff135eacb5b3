// Running a command: the port list, or a radio operation on every port given, one thread
// and one link per port, each port's result printed as it ends.
#pragma once

#include "CliConsole.h"
#include "CliExit.h"
#include "CliOptions.h"
#include "CliTexts.h"

// What they print goes to console, whose exit code is the caller's to take.
CliExit RunPortsCommand(const CCliOptions& options, const CCliTexts& texts, CConsole& console);
// The highest exit code of the ports.
CliExit RunRadioCommand(const CCliOptions& options, const CCliTexts& texts, CConsole& console);
