/* nadrix.h: the C interface of the nadrix accident-reconstruction library.
 *
 * Conventions: an adding function takes a wanted id (negative: the next free one) and returns the id or
 * -1; a getter with out-pointers returns 1 on success and 0 on failure and skips every null out-pointer;
 * an Is function returns 0 or 1; a setter does nothing for an id that does not exist. Units are metres,
 * seconds, kilograms and radians. Wide strings are wchar_t. Nothing thrown inside reaches the caller. */
#ifndef NADRIX_H
#define NADRIX_H

#include <wchar.h>

#ifdef __cplusplus
#define NX_EXTERN_C extern "C"
#else
#define NX_EXTERN_C
/* ---- Models ---------------------------------------------------------------------------------------- */

/* Reads a tqn, 3DS or ASE model (chosen by ".tqn", ".3ds" or ".ase" in the name, whatever its case) and
 * writes it as a zrm model file. Returns 1 when the target was written, else 0 (no partial file is left). */
NX_API int NX_CALL helpers_ConvertToZRM(const wchar_t* sourceFile, const wchar_t* targetFile);

#endif

#define NX_API NX_EXTERN_C __attribute__((visibility("default")))
/* The calling-convention slot of the interface; it has no meaning on x86-64. */
#define NX_CALL

/* ---- Models ---------------------------------------------------------------------------------------- */

/* Reads a tqn, 3DS or ASE model (chosen by ".tqn", ".3ds" or ".ase" in the name, whatever its case) and
 * writes it as a zrm model file. Returns 1 when the target was written, else 0 (no partial file is left). */
NX_API int NX_CALL helpers_ConvertToZRM(const wchar_t* sourceFile, const wchar_t* targetFile);

#endif
