// The scripted platform's faults, reported as failures of the running test.
#include <gtest/gtest.h>

#include "fake_platform.h"

void fake::report_fault(const char *what)
{
    ADD_FAILURE() << "platform misused: " << what;
}
