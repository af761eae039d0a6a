#include "service/models/OddsLineText.h"

#include "service/models/BaseResponse.h"
#include "service/models/ModelReading.h"

std::string handleBetData(std::string_view line, bool withPlus)
{
    auto firstComma = line.find(',');
    if (firstComma == std::string_view::npos)
        return std::string(line);
    float first = BaseResponse::singleFromText(line.substr(0, firstComma));
    float last = BaseResponse::singleFromText(line.substr(line.rfind(',') + 1));
    // Every step in single precision, as the device computes it; the build keeps FP contraction off.
    float sum = first + last;
    float mean = sum * 0.5f;
    auto text = plainNumberText(static_cast<double>(mean));
    if (withPlus && mean > 0)
        return "+" + text;
    return text;
}

std::string handleBetData(std::string_view line)
{
    return handleBetData(line, false);
}
