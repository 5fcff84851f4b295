/* The same-output C walk: the verdict of each line of a file, written as
   morvane-run -q writes it, by a hand-written loop over the table that
   walk_table writes; with -t, each line's trace as morvane-run writes it
   (the C writer of the same trace bytes). The reference the batch
   benchmarks race; it trusts its table and knows nothing of .dfa files.

     c_walk [-t] TABLE < LINES > OUTPUT */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Runs a table-driven automaton over standard input and writes a verdict for each line to standard
   output. In the plain mode main reads fixed blocks and passes pieces of a line to Walk, which
   keeps its place in file-scope variables so that a line may span blocks; EndLine then prints the
   verdict and resets them. With -t, the whole input is read first and TraceLine makes its own walk
   before calling the same EndLine. Output collects in one buffer, so Flush has to run before exit. */
enum { kBlock = 1 << 16, kOutRoom = 1 << 16 };

static int32_t* codes;   /* row s at s * 512: 256 codes, 256 numbers */
static int32_t* accepts; /* per state from 1 */
/* The 128 spare bytes take the numbers and single bytes that are appended without a room check
   between calls to Put. */
static char out[kOutRoom + 128];
static size_t outUsed;

static void Flush(void) {
  size_t done = 0;
  while (done < outUsed) {
    /* write may accept only part of the buffer, so the loop goes on from what was taken. */
    ssize_t n = write(1, out + done, outUsed - done);
    if (n <= 0) exit(2);
    done += (size_t)n;
  }
  outUsed = 0;
}

static void Put(const char* text, size_t length) {
  if (outUsed + length > kOutRoom) Flush();
  /* Text larger than the buffer is written directly; the flush above has already emptied the
     buffer, which keeps the output in order. */
  if (length > kOutRoom) {
    size_t done = 0;
    while (done < length) {
      ssize_t n = write(1, text + done, length - done);
      if (n <= 0) exit(2);
      done += (size_t)n;
    }
    return;
  }
  memcpy(out + outUsed, text, length);
  outUsed += length;
}

static void PutNumber(int32_t n) {
  outUsed += (size_t)sprintf(out + outUsed, "%d", n);
}

/* One line's run: its state and, once stopped, how. */
static int32_t state = 1, stopCode = 1, stopState, stopNumber;
static unsigned char stopByte;

static void Walk(const unsigned char* p, const unsigned char* end) {
  /* Once a line has stopped, its later pieces are skipped until EndLine resets the state. */
  if (stopCode != 1) return;
  const int32_t* row = codes + (size_t)state * 512;
  for (; p < end; ++p) {
    int32_t code = row[*p];
    if (code <= 0) {
      stopCode = code;
      stopState = state;
      stopByte = *p;
      /* The number sits 256 entries after the code: for byte 97 it is row[353]. */
      stopNumber = row[256 + *p];
      return;
    }
    state = code;
    row = codes + (size_t)code * 512;
  }
}

static void EndLine(void) {
  if (stopCode == 1) {
    if (accepts[state] == 1)
      Put("String ACCEPTED!\n", 17);
    else
      Put("ERROR at end of string (REJECTED)\n", 34);
  } else if (stopCode == 0) {
    Put("ERROR at State ", 15);
    PutNumber(stopState);
    Put(", symbol '", 10);
    out[outUsed++] = (char)stopByte;
    Put("'\n", 2);
  } else if (stopCode == -1) {
    Put("Fatal: the symbol '", 19);
    out[outUsed++] = (char)stopByte;
    Put("' is not part of the alphabet!\n", 31);
  } else {
    Put("Fatal: pointer to undefined state '", 35);
    PutNumber(stopNumber);
    Put("'\n", 2);
  }
  if (outUsed >= kOutRoom) Flush();
  state = 1;
  stopCode = 1;
}

/* The trace of one line: a position line per byte read, the end-of-input
   line when it read all of them, then the closing line. */
static int32_t* trail;
static size_t trailRoom;
static int firstRun = 1;

static void TraceLine(const unsigned char* line, size_t length) {
  if (length + 1 > trailRoom) {
    trailRoom = 2 * (length + 1);
    trail = realloc(trail, trailRoom * 4);
  }
  size_t steps = 0;
  /* Row 1 is the start state's, just as EndLine leaves state at 1 for Walk. */
  const int32_t* row = codes + 512;
  int32_t s = 1;
  for (; steps < length; ++steps) {
    trail[steps] = s;
    int32_t code = row[line[steps]];
    if (code <= 0) {
      stopCode = code;
      stopState = s;
      stopByte = line[steps];
      stopNumber = row[256 + line[steps]];
      break;
    }
    s = code;
    row = codes + (size_t)code * 512;
  }
  /* EndLine looks up the verdict by state, so the local result is stored there. */
  state = s;
  if (!firstRun) Put("\n", 1);
  firstRun = 0;
  char number[16];
  /* A stop at index 2 gives three position lines, the last showing the byte that was refused. */
  const size_t positions = stopCode == 1 ? length : steps + 1;
  if (stopCode != 1) trail[steps] = s;
  for (size_t i = 0; i < positions; ++i) {
    int n = sprintf(number, "%d", trail[i]);
    Put("[", 1);
    Put((const char*)line, i);
    Put(" (", 2);
    Put(number, (size_t)n);
    Put(") ", 2);
    Put((const char*)line + i, length - i);
    Put("]\n", 2);
  }
  if (stopCode == 1) {
    const int single = accepts[s] == 2;
    int n = sprintf(number, "%d", s);
    Put("[", 1);
    Put((const char*)line, length);
    Put(single ? " (" : " ((", single ? 2 : 3);
    Put(number, (size_t)n);
    Put(single ? ") ]\n" : ")) ]\n", single ? 4 : 5);
  }
  EndLine();
}

static int TraceAll(void) {
  size_t room = 1 << 20, used = 0;
  unsigned char* text = malloc(room);
  ssize_t got;
  while ((got = read(0, text + used, room - used)) > 0) {
    used += (size_t)got;
    if (used == room) text = realloc(text, room *= 2);
  }
  size_t at = 0;
  while (at < used) {
    const unsigned char* lf = memchr(text + at, '\n', used - at);
    size_t end = lf != NULL ? (size_t)(lf - text) : used;
    size_t length = end - at;
    if (lf != NULL && length > 0 && text[end - 1] == '\r') --length;
    TraceLine(text + at, length);
    /* When the last line has no line feed, this passes used and ends the loop; a final line feed
       adds no empty line. */
    at = end + 1;
  }
  Flush();
  return 0;
}

int main(int argc, char** argv) {
  const int traces = argc == 3 && strcmp(argv[1], "-t") == 0;
  if (argc != 2 && !traces) return 2;
  FILE* table = fopen(argv[argc - 1], "rb");
  int32_t states;
  if (table == NULL || fread(&states, 4, 1, table) != 1) return 2;
  /* Row 0 is allocated but not filled, so states index directly from 1. */
  codes = malloc(((size_t)states + 1) * 512 * 4);
  accepts = malloc(((size_t)states + 1) * 4);
  if (fread(codes + 512, 4, (size_t)states * 512, table) != (size_t)states * 512 ||
      fread(accepts + 1, 4, (size_t)states, table) != (size_t)states)
    return 2;
  fclose(table);
  if (traces) return TraceAll();

  static unsigned char block[kBlock];
  int heldCr = 0, lineStarted = 0;
  ssize_t got;
  while ((got = read(0, block, kBlock)) > 0) {
    const unsigned char* p = block;
    const unsigned char* end = block + got;
    if (heldCr) {
      heldCr = 0;
      /* The carriage return held from the last block was data unless a line feed follows, so it is
         walked before this block's bytes. */
      if (*p != '\n') Walk((const unsigned char*)"\r", (const unsigned char*)"\r" + 1);
    }
    while (p < end) {
      const unsigned char* lf = memchr(p, '\n', (size_t)(end - p));
      if (lf == NULL) {
        const unsigned char* stop = end;
        if (stop[-1] == '\r') {
          --stop;
          /* Whether this byte belongs to a line ending depends on the next block. */
          heldCr = 1;
        }
        Walk(p, stop);
        lineStarted = 1;
        break;
      }
      Walk(p, lf > p && lf[-1] == '\r' ? lf - 1 : lf);
      EndLine();
      lineStarted = 0;
      p = lf + 1;
    }
  }
  /* At the end of input no line feed can follow, so a held carriage return counts as data. */
  if (heldCr) Walk((const unsigned char*)"\r", (const unsigned char*)"\r" + 1);
  if (lineStarted || heldCr) EndLine();
  Flush();
  return 0;
}
