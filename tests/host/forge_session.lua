-- Renders BRAXEL inside Ardour: a session on the Dummy backend, one MIDI track
-- with the plug-in, the host's tempo, and an offline export of a range. The
-- driver script prepends a table `run` with the paths, the tempo and the
-- export range.

-- Unbuffered, so that a crash cannot swallow the lines already printed.
io.stdout:setvbuf ("no")

local function fail (message)
    print ("HOST-FAIL " .. message)
    os.exit (1)
end

-- The plug-in's 93 parameters in their order, as { minimum, maximum, value }:
-- only the first smith plays, a two-step ring with one hit at 1/16 (a hit on
-- every eighth note), a short tube under a hard hammer, and no chaos, echo,
-- room, sympathy, sparks or sub, so that every hit rings out to digital
-- silence before the next one and its onset is its first nonzero sample.
local forgeParams = {
    { 0, 1, 1 }, -- r1_on
    { 1, 16, 2 }, -- r1_steg
    { 0, 16, 1 }, -- r1_slag
    { 0, 15, 0 }, -- r1_vrid
    { 0, 3, 1 }, -- r1_takt
    { 0, 5, 3 }, -- r1_mat
    { 0, 3, 0 }, -- r1_ham
    { 1, 16, 1 }, -- r1_toner
    { 1, 14, 1 }, -- r1_omf
    { -2, 2, 0 }, -- r1_okt
    { 0, 1, 0.0 }, -- r1_klang
    { 0, 1, 0.3 }, -- r1_ljus
    { 0, 1, 0.0 }, -- r1_studs
    { 0, 1, 0.0 }, -- r1_kedja
    { 0, 2, 0 }, -- r1_lag
    { 0, 1, 0.0 }, -- r1_glid
    { -1, 1, 0.0 }, -- r1_pan
    { 0, 1, 0.75 }, -- r1_niva
    { 0, 1, 0 }, -- r2_on
    { 1, 16, 2 }, -- r2_steg
    { 0, 16, 1 }, -- r2_slag
    { 0, 15, 0 }, -- r2_vrid
    { 0, 3, 1 }, -- r2_takt
    { 0, 5, 3 }, -- r2_mat
    { 0, 3, 0 }, -- r2_ham
    { 1, 16, 1 }, -- r2_toner
    { 1, 14, 1 }, -- r2_omf
    { -2, 2, 0 }, -- r2_okt
    { 0, 1, 0.0 }, -- r2_klang
    { 0, 1, 0.3 }, -- r2_ljus
    { 0, 1, 0.0 }, -- r2_studs
    { 0, 1, 0.0 }, -- r2_kedja
    { 0, 2, 0 }, -- r2_lag
    { 0, 1, 0.0 }, -- r2_glid
    { -1, 1, 0.0 }, -- r2_pan
    { 0, 1, 0.75 }, -- r2_niva
    { 0, 1, 0 }, -- r3_on
    { 1, 16, 2 }, -- r3_steg
    { 0, 16, 1 }, -- r3_slag
    { 0, 15, 0 }, -- r3_vrid
    { 0, 3, 1 }, -- r3_takt
    { 0, 5, 3 }, -- r3_mat
    { 0, 3, 0 }, -- r3_ham
    { 1, 16, 1 }, -- r3_toner
    { 1, 14, 1 }, -- r3_omf
    { -2, 2, 0 }, -- r3_okt
    { 0, 1, 0.0 }, -- r3_klang
    { 0, 1, 0.3 }, -- r3_ljus
    { 0, 1, 0.0 }, -- r3_studs
    { 0, 1, 0.0 }, -- r3_kedja
    { 0, 2, 0 }, -- r3_lag
    { 0, 1, 0.0 }, -- r3_glid
    { -1, 1, 0.0 }, -- r3_pan
    { 0, 1, 0.75 }, -- r3_niva
    { 0, 1, 0 }, -- r4_on
    { 1, 16, 2 }, -- r4_steg
    { 0, 16, 1 }, -- r4_slag
    { 0, 15, 0 }, -- r4_vrid
    { 0, 3, 1 }, -- r4_takt
    { 0, 5, 3 }, -- r4_mat
    { 0, 3, 0 }, -- r4_ham
    { 1, 16, 1 }, -- r4_toner
    { 1, 14, 1 }, -- r4_omf
    { -2, 2, 0 }, -- r4_okt
    { 0, 1, 0.0 }, -- r4_klang
    { 0, 1, 0.3 }, -- r4_ljus
    { 0, 1, 0.0 }, -- r4_studs
    { 0, 1, 0.0 }, -- r4_kedja
    { 0, 2, 0 }, -- r4_lag
    { 0, 1, 0.0 }, -- r4_glid
    { -1, 1, 0.0 }, -- r4_pan
    { 0, 1, 0.75 }, -- r4_niva
    { 0, 8, 0 }, -- skala
    { 0, 11, 5 }, -- grund
    { 0, 7, 0 }, -- ackord
    { 0, 4, 0 }, -- ettan
    { 0, 2, 2 }, -- keys
    { 0, 3, 0 }, -- spel
    { 0, 9999, 2026 }, -- seed
    { 0, 1, 1.0 }, -- dejavu
    { 0, 1, 0.0 }, -- kaos
    { 0, 1, 0 }, -- harda
    { 0, 1, 0.0 }, -- sympati
    { 0, 1, 0.0 }, -- gnistor
    { 0, 1, 0.0 }, -- hardning
    { 0, 1, 0.0 }, -- rost
    { 0, 1, 0.0 }, -- sub
    { 0, 1, 0.5 }, -- hammare
    { 0, 1, 0.0 }, -- glod
    { 0, 1, 0.0 }, -- eko
    { 0, 4, 1 }, -- ekotid
    { 0, 1, 0.0 }, -- rum
    { -30, 6, -3.0 }, -- volym
}

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then fail ("no Dummy backend (hide-dummy-backend is not 0?)") end
backend:set_device_name ("Silence")
backend:set_sample_rate (run.rate)
backend:set_buffer_size (run.block)
if AudioEngine:start (false) ~= 0 then fail ("the audio engine did not start") end

if not create_session (run.sessionDir, "forge", run.rate) then fail ("no session") end
if Session:nominal_sample_rate () ~= run.rate then fail ("session rate " .. Session:nominal_sample_rate ()) end

local tm = Temporal.TempoMap.fetch_writable ()
tm:set_tempo (Temporal.Tempo (run.bpm, run.bpm, 4), Temporal.timepos_t (0))
Temporal.TempoMap.update (tm)

local info = ARDOUR.LuaAPI.new_plugin_info ("BRAXEL", ARDOUR.PluginType.VST3)
if info:isnil () then fail ("BRAXEL is not in the host's plug-in cache") end

local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                       true, info, nil, nil, 1, "forge",
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local track = tracks:front ()
local forge = track:nth_plugin (0)
if forge:isnil () then fail ("the track has no plug-in") end

local plugin = forge:to_insert ():plugin (0)
print ("HOST-PARAMS " .. plugin:parameter_count ())
for i, p in ipairs (forgeParams) do
    local normalised = (p[3] - p[1]) / (p[2] - p[1])
    if not ARDOUR.LuaAPI.set_processor_param (forge, i - 1, normalised) then fail ("parameter " .. (i - 1)) end
end

-- The highest peak on the master bus over a stretch of real time, in dB:
-- -inf only when every sample was exactly zero.
local function peakDb (seconds)
    local meter = Session:master_out ():peak_meter ()
    meter:reset_max ()
    ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000))
    local peak = -math.huge
    for c = 0, 1 do
        peak = math.max (peak, meter:meter_level (c, ARDOUR.MeterType.MeterMaxPeak))
    end
    return string.format ("%.3f", peak)
end

-- The engine runs in real time with the transport stopped: the forge must be
-- silent before it has ever played.
print ("HOST-STOPPED-BEFORE " .. peakDb (run.stoppedSeconds))

-- Then the transport rolls in real time for a moment and stops: the forge
-- strikes while it rolls, and once the last hit has rung out after the stop it
-- stays silent.
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
print ("HOST-ROLLING " .. peakDb (run.rollSeconds))
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
peakDb (run.decaySeconds)
print ("HOST-STOPPED-AFTER " .. peakDb (run.stoppedSeconds))

-- The export comes last: Ardour 7's export leaves its heap corrupted now and
-- then (also with no BRAXEL in the session), which shows at the next
-- allocations, as the export is torn down or the session closes; everything
-- else to check has been printed by then.
local export = Session:simple_export ()
export:set_name (run.exportName)
export:set_folder (run.exportDir)
export:set_range (run.exportStart, run.exportEnd)
if not export:set_preset (run.presetId) then fail ("no export preset " .. run.presetId) end
if not export:check_outputs () then fail ("nothing to export") end
if not export:run_export () then fail ("export failed") end
print ("HOST-EXPORTED")

-- Lua holds the track, the plug-in and the export through shared references.
-- They must be gone before the session is: when the interpreter collects them
-- only at its own end, the track's destructor reads the deleted session, and
-- with glibc's allocator that use after free corrupts the heap now and then.
export, plugin, forge, track, tracks, info, tm, backend = nil, nil, nil, nil, nil, nil, nil, nil
collectgarbage ()
collectgarbage ()
close_session ()
print ("HOST-CLOSED")
