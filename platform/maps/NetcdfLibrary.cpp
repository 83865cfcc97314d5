// The netCDF functions (and the one HDF5 function) the map data is read with, each a forwarder to
// the real one, in the system's library opened when the data is first read rather than when the
// process starts: it brings in some forty-five shared libraries, which every process started paid
// for, and only a map reads the data.
//
// Each forwarder is declared by the libraries' own headers (a definition that does not match them
// does not compile). The library is opened once, by its own name (ORVELA_NETCDF_SONAME, which the
// build reads from the library it finds), and each function is looked up in it, and in the HDF5
// library beneath it, once. Where either fails, the reason goes to the log and the call returns an
// error status, which the reader reports as map data unavailable.
// The forwarders are hidden: the libraries' calls among themselves stay their own.
#include <H5Epublic.h>
#include <netcdf.h>

#include "platform/foundation/SharedLibrary.h"

namespace maps::netcdf_library {

// The library, whose HDF5 beneath it lends the one HDF5 function.
const foundation::SharedLibrary& library() {
    static const foundation::SharedLibrary netcdf(ORVELA_NETCDF_SONAME, "Map data unavailable");
    return netcdf;
}

}  // namespace maps::netcdf_library

// Defines `name` with the header's `result` and `parameters`, passing on `arguments`; returns
// `failure` when the function cannot be reached. A function-local static looks it up once, safely
// from any thread.
#define MAPS_FORWARD(failure, result, name, parameters, arguments)                       \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {            \
        static const auto real = maps::netcdf_library::library().find(#name, &::name);   \
        if (!real) return failure;                                                       \
        return real arguments;                                                           \
    }

MAPS_FORWARD(NC_EPLUGIN, int, nc_open, (const char* path, int mode, int* ncidp), (path, mode, ncidp))
MAPS_FORWARD(NC_EPLUGIN, int, nc_close, (int ncid), (ncid))
MAPS_FORWARD(NC_EPLUGIN, int, nc_inq_varid, (int ncid, const char* name, int* varidp), (ncid, name, varidp))
MAPS_FORWARD(NC_EPLUGIN, int, nc_inq_varndims, (int ncid, int varid, int* ndimsp), (ncid, varid, ndimsp))
MAPS_FORWARD(NC_EPLUGIN, int, nc_inq_vardimid, (int ncid, int varid, int* dimidsp), (ncid, varid, dimidsp))
MAPS_FORWARD(NC_EPLUGIN, int, nc_inq_dimlen, (int ncid, int dimid, size_t* lenp), (ncid, dimid, lenp))
MAPS_FORWARD(NC_EPLUGIN, int, nc_get_var_int, (int ncid, int varid, int* ip), (ncid, varid, ip))
MAPS_FORWARD(NC_EPLUGIN, int, nc_get_vara_int, (int ncid, int varid, const size_t* startp, const size_t* countp, int* ip),
             (ncid, varid, startp, countp, ip))
MAPS_FORWARD(NC_EPLUGIN, int, nc_get_vara_short,
             (int ncid, int varid, const size_t* startp, const size_t* countp, short* ip),
             (ncid, varid, startp, countp, ip))
// HDF5's, found through netCDF, which depends on it.
MAPS_FORWARD(-1, herr_t, H5Eset_auto2, (hid_t estack_id, H5E_auto2_t func, void* client_data),
             (estack_id, func, client_data))

#undef MAPS_FORWARD
