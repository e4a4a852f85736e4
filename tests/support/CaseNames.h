// Names parameterised cases by their place in the table ("Case0", "Case1",
// ...), for tables whose values print as bytes: the names stay the same from
// run to run.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tf::test {

struct CaseNumbers {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return "Case" + std::to_string(info.index);
  }
};

}  // namespace tf::test
