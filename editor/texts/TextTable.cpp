#include "editor/texts/TextTable.h"

// Plain UTF-8 literals; the build pins the source and execution character
// sets to UTF-8, and the texts are read through utf8().
const std::array<TextPair, numTextPairs>& textPairs()
{
    // clang-format off
    static constexpr std::array<TextPair, numTextPairs> pairs { {
        // About card: heading, the three plain runs of the story, closing hint
        { "Byggt i ett båtvarv.", "Built in a boatyard." },
        { "Ljudet kommer från ett gammalt båtvarv vid kusten, där vi fick låna verkstaden av ",
          "The sound comes from an old boatyard on the coast, where we borrowed the workshop from " },
        { ".\n\n"
          "Mellan skroven stod en riktig ässja, ett städ och hyllor fulla av kedjor, rör och gammal plåt. Vi spelade in varje bit, slag för slag, tills hela varvet lät som ett slagverk.\n\n"
          "Sedan stämde vi metallen, lät den ringa ut i långa rader och byggde allt annat runt klangen.\n\n",
          ".\n\n"
          "Between the hulls stood a real hearth, an anvil and shelves full of chains, pipes and old sheet metal. We recorded every piece, hit by hit, until the whole yard sounded like a drum kit.\n\n"
          "Then we tuned the metal, let it ring out in long rows and built everything else around the sound.\n\n" },
        { "är smedjan i TRUMSALONGEN-familjen: fyra smeder som slår skeva euklidiska mönster på glödande metall, aldrig riktigt i takt men alltid på ettan.",
          "is the forge of the TRUMSALONGEN family: four smiths striking skewed euclidean patterns on glowing metal, never quite in time but always landing on the one." },
        { "Klicka för att stänga", "Click to close" },

        // Material names
        { "STÅL", "STEEL" },
        { "GJUTJÄRN", "CAST IRON" },
        { "PLÅT", "SHEET METAL" },
        { "RÖR", "PIPE" },
        { "KEDJA", "CHAIN" },
        { "ACKORD", "CHORD" },

        // Anvil descriptions, in index order
        { "Klar klocka. Lång klang, glittrande toppar", "Clear bell. Long ring, glittering highs" },
        { "Mörkt och tungt. Ett städ som klonkar", "Dark and heavy. An anvil that clonks" },
        { "Skramlig plåt. Täta, ostämda toner, nästan gong",
          "Rattling sheet metal. Dense, untuned tones, almost a gong" },
        { "Stämt rör. Ren grundton, bra till bas", "Tuned pipe. Clean fundamental, good for bass" },
        { "Sträng av stål. Knäpp som en stålsträng",
          "Steel string. Plucked like a steel string" },
        { "Ett helt ackord i städet. Varje slag blir en dub-stab",
          "A whole chord in the anvil. Every hit becomes a dub stab" },

        // Hammer names
        { "HÅRD", "HARD" },
        { "MJUK", "SOFT" },
        { "GNISTA", "SPARK" },
        { "BÄLG", "BELLOWS" },

        // Hammer descriptions, in index order
        { "Stålhammare: hårt, ljust anslag", "Steel hammer: hard, bright attack" },
        { "Klubba: mjukt, runt anslag", "Mallet: soft, round attack" },
        { "Gnistburst: brusigt och krispigt, väcker allt",
          "Spark burst: noisy and crisp, wakes everything" },
        { "Blåsbälg: toner som andas och står kvar",
          "Bellows: tones that breathe and linger" },

        // Team names
        { "ENSAM", "ALONE" },
        { "LAG A", "TEAM A" },
        { "LAG B", "TEAM B" },

        // Scale names
        { "Moll", "Minor" },
        { "Frygisk", "Phrygian" },
        { "Dorisk", "Dorian" },
        { "Moll penta", "Minor penta" },
        { "Harmonisk moll", "Harmonic minor" },
        { "Kvinter", "Fifths" },
        { "Oktaver", "Octaves" },
        { "Dur", "Major" },
        { "Kromatisk", "Chromatic" },

        // Chord names ("Kvart" and "Sus" read the same in both languages)
        { "Moll7", "Minor7" },
        { "Moll9", "Minor9" },
        { "Dubstab", "Dub stab" },
        { "Kvint", "Fifth" },
        { "Dur7", "Major7" },
        { "Moll11", "Minor11" },

        // Downbeat periods
        { "ETTAN AV", "THE ONE OFF" },
        { "varje takt", "every bar" },
        { "var 2:a takt", "every 2nd bar" },
        { "var 4:e takt", "every 4th bar" },
        { "var 8:e takt", "every 8th bar" },

        // Keyboard modes
        { "TRANSPONERA", "TRANSPOSE" },
        { "SPELA", "PLAY" },
        { "AV", "OFF" },

        // Echo times (the others, and every step rate, read the same)
        { "1/8 punkt", "1/8 dotted" },
        { "1/4 punkt", "1/4 dotted" },

        // Parameter names ("Grundton" is also the root box's tooltip)
        { "Steg", "Steps" },
        { "Slag", "Hits" },
        { "Takt", "Rate" },
        { "Oktav", "Octave" },
        { "Studs", "Bounce" },
        { "Glid", "Glide" },
        { "Skala", "Scale" },
        { "Grundton", "Root" },
        { "Ettan", "The one" },
        { "Slinga", "Loop" },
        { "Kaos", "Chaos" },
        { "Rost", "Rust" },
        { "Eko", "Echo" },
        { "Rum", "Room" },
        { "Volym", "Volume" },

        // MIDI drag source
        { "Dra in ringarnas mönster (4 takter MIDI, ett spår per smed) i Bitwig och spela dem med vilken synt som helst",
          "Drag the rings' patterns (4 bars of MIDI, one track per smith) into your DAW and play them with any synth" },
        { "DRA MIDI ↓", "DRAG MIDI ↓" },
        { "EJ SPARAD", "NOT SAVED" },
        { "MIDI-filen kunde inte skrivas i mappen", "The MIDI file could not be written in the folder" },

        // Ring view
        { "Klicka på en ring för att välja smed. Dra runt för att vrida, rulla för fler eller färre slag",
          "Click a ring to select a smith. Drag around to turn, scroll for more or fewer hits" },
        { "ETTAN NU", "THE ONE NOW" },
        { "ETTAN OM", "THE ONE IN" },
        { "SLÄCK", "QUENCH" },
        { "ÄSSJAN", "THE HEARTH" },
        { "HÄRDNING", "HARDENING" },
        { "HÄRDAD", "HARDENED" },
        { "Starta transporten så börjar smederna slå",
          "Start the transport and the smiths start hammering" },

        // Smith panels: title word and box tooltips
        { "SMED", "SMITH" },
        { "Hur fort smeden slår", "How fast the smith hits" },
        { "Smeder i samma lag turas om att slå, som två smeder vid samma städ",
          "Smiths in the same team take turns hitting, like two smiths at the same anvil" },

        // Smith knob tooltips, in knob order
        { "Hur många steg ringen har (1-16)", "How many steps the ring has (1-16)" },
        { "Hur många av stegen som slås. Sprids jämnt: euklidiskt",
          "How many of the steps are hit. Spread evenly: euclidean" },
        { "Vrider mönstret ett steg i taget", "Turns the pattern one step at a time" },
        { "Hur lång tonslingan är. Annan längd än slagen: tonerna glider isär och möts på ettan",
          "How long the note loop is. A length other than the hits: the notes drift apart and meet on the one" },
        { "Hur många skalsteg slingan får använda", "How many scale steps the loop may use" },
        { "Oktav upp eller ner", "Octave up or down" },
        { "Hur länge metallen ringer", "How long the metal rings" },
        { "Mörk eller ljus klang", "Dark or bright tone" },
        { "Hammaren studsar på städet: allt tätare, allt svagare",
          "The hammer bounces on the anvil: ever faster, ever softer" },
        { "Slaget studsar vidare till nästa smed", "The hit bounces on to the next smith" },
        { "Tonerna glider in i varandra", "The notes glide into each other" },
        { "Vänster eller höger", "Left or right" },
        { "Smedens volym", "The smith's volume" },

        // Smith knob labels ("KEDJA" is the material name's pair; "PAN" reads the same)
        { "STEG", "STEPS" },
        { "SLAG", "HITS" },
        { "VRID", "TURN" },
        { "TONER", "NOTES" },
        { "OMFÅNG", "RANGE" },
        { "OKTAV", "OCTAVE" },
        { "KLANG", "TONE" },
        { "LJUS", "BRIGHT" },
        { "STUDS", "BOUNCE" },
        { "GLID", "GLIDE" },
        { "NIVÅ", "LEVEL" },

        // Smith dice
        { "Slumpa den här smeden", "Randomize this smith" },

        // Main panel: preset placeholder, HÄRDA, volume, choice-box tooltips
        { "Eget läge", "Custom" },
        { "HÄRDA", "HARDEN" },
        { "Fryser tonslingorna som de låter nu: inget DÉJÀ VU-byte och inget kaos. Skruva på GLÖD utan att melodierna ändras",
          "Freezes the note loops as they sound now: no DÉJÀ VU swaps and no chaos. Turn GLOW without the melodies changing" },
        { "VOLYM", "VOLUME" },
        { "Skalan alla smeder spelar i. Tonerna kan aldrig hamna fel",
          "The scale all smiths play in. The notes can never land wrong" },
        { "Ackordet i ACKORD-städet: varje slag blir en dub-stab",
          "The chord in the CHORD anvil: every hit becomes a dub stab" },
        { "Var N:e takt samlas alla ringar och slingor på ettan. Hur skevt det än går landar det där",
          "Every Nth bar all rings and loops gather on the one. However skewed it gets, it lands there" },
        { "Klaviaturen: TRANSPONERA flyttar smedjan (flera tangenter = ackordet), SPELA spelar en smed direkt",
          "The keyboard: TRANSPOSE moves the forge (several keys = the chord), PLAY plays a smith directly" },
        { "Vilken smed klaviaturen spelar i läget SPELA", "Which smith the keyboard plays in PLAY mode" },

        // Main panel macro knobs: labels, then tooltips in knob order
        { "KAOS", "CHAOS" },
        { "SYMPATI", "SYMPATHY" },
        { "GNISTOR", "SPARKS" },
        { "ROST", "RUST" },
        { "Låser tonslingorna. 100 % = samma melodi varje period, lägre = toner byts ut här och där",
          "Locks the note loops. 100 % = the same melody every period, lower = notes are swapped here and there" },
        { "Slag faller bort, toner hoppar en oktav, anslagen lever",
          "Hits drop out, notes jump an octave, the attacks live" },
        { "De andra städen ringer svagt med, som strängarna på en sitar",
          "The other anvils ring along softly, like the strings on a sitar" },
        { "Hårda slag sprutar metallgnistor i stereo", "Hard hits spray metal sparks in stereo" },
        { "Metallen doppas i vatten efter varje slag: klangen kvävs och fräser",
          "The metal is dipped in water after every hit: the ring is choked and hisses" },
        { "Rost och ärg: lite ostämt, dovare, kortare",
          "Rust and verdigris: a little untuned, duller, shorter" },
        { "Ren sub-bas som följer smed 1", "Clean sub bass that follows smith 1" },

        // Main panel forge knobs and echo-time box: labels, then tooltips
        { "HAMMARE", "HAMMER" },
        { "GLÖD", "GLOW" },
        { "EKO", "ECHO" },
        { "RUM", "ROOM" },
        { "Tätare och hårdare: fler slag, hårdare hammare, mer gnistor. Mitten = som ringarna står",
          "Denser and harder: more hits, harder hammers, more sparks. Middle = as the rings are" },
        { "Metallen hettas upp: längre och ljusare klang, och ässjan mättar ljudet",
          "The metal heats up: longer and brighter ring, and the hearth saturates the sound" },
        { "Dub-eko som studsar mellan höger och vänster och mörknar",
          "Dub echo that bounces between right and left and darkens" },
        { "Smedjans rum", "The forge's room" },
        { "Ekots längd, synkat till tempot", "The echo length, synced to tempo" },

        // Main panel sections and MIDI gestures
        { "euklidisk smedja", "euclidean forge" },
        { "SMEDJAN", "THE FORGE" },
        { "skala, minne och metall", "scale, memory and metal" },
        { "makron och rum", "macros and room" },
        { "MIDI-GESTER", "MIDI GESTURES" },
        { "C0  SLÄCK", "C0  QUENCH" },
        { "D0  ÄSSJAN", "D0  HEARTH" },
        { "D#0 HÄRDNING", "D#0 HARDENING" },
        { "C2+ klaviatur", "C2+ keyboard" },

        // Main panel dice
        { "Slumpa en helt ny smedja", "Randomize a whole new forge" },
        { "ALLT", "ALL" },
        { "Nya tonslingor, samma rytmer och ljud", "New note loops, same rhythms and sounds" },
        { "NY SLINGA", "NEW LOOP" },
    } };
    // clang-format on
    return pairs;
}
