// The seven operations of a remote data-provider server that both of the data server's interfaces
// (IZVK, IZVKCep) carry: provider name, data packets and parameters as Variants.
#pragma once

#include "services/SoapTypes.h"

namespace services::zvk {

inline constexpr ArgumentDef kApplyUpdates[] = {{"ProviderName"},
                                                {"Delta", Kind::Variant},
                                                {"MaxErrors", Kind::Integer},
                                                {"ErrorCount", Kind::Integer},
                                                {"OwnerData", Kind::Variant}};
inline constexpr ArgumentDef kGetRecords[] = {{"ProviderName"},          {"Count", Kind::Integer},
                                              {"RecsOut", Kind::Integer}, {"Options", Kind::Integer},
                                              {"CommandText"},           {"Params", Kind::Variant},
                                              {"OwnerData", Kind::Variant}};
inline constexpr ArgumentDef kDataRequest[] = {{"ProviderName"}, {"Data", Kind::Variant}};
inline constexpr ArgumentDef kGetParams[] = {{"ProviderName"}, {"OwnerData", Kind::Variant}};
inline constexpr ArgumentDef kRowRequest[] = {{"ProviderName"},
                                              {"Row", Kind::Variant},
                                              {"RequestType", Kind::Integer},
                                              {"OwnerData", Kind::Variant}};
inline constexpr ArgumentDef kExecute[] = {
    {"ProviderName"}, {"CommandText"}, {"Params", Kind::Variant}, {"OwnerData", Kind::Variant}};

inline constexpr OperationDef kProvider[] = {
    {"AS_ApplyUpdates", kApplyUpdates, Kind::Variant}, {"AS_GetRecords", kGetRecords, Kind::Variant},
    {"AS_DataRequest", kDataRequest, Kind::Variant},   {"AS_GetProviderNames", {}, Kind::Variant},
    {"AS_GetParams", kGetParams, Kind::Variant},       {"AS_RowRequest", kRowRequest, Kind::Variant},
    {"AS_Execute", kExecute},
};

}  // namespace services::zvk
