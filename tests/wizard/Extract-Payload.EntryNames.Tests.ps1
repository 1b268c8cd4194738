# Extract-Payload on drawn entry names: whatever an archive calls its entries,
# each one is either refused before anything is written for it, or written
# inside the install folder, never elsewhere.
#
# The names are drawn with a fixed seed from pieces that make paths climb,
# root themselves or name drives and streams: "/", "\", ".", "..", ":", drive
# letters, spaces, dots at the end of a piece, ordinary letters, and
# "{outside}", the absolute path of a folder apart from the install folder.
# The install folder and that folder sit four folders below a watched root, a
# drawn name that starts with "/" (absolute on this platform) is made to start
# with "{outside}", and no name holds more than four "..": so wherever a
# faulty extraction would write, it writes under the watched root, where the
# test sees it, and never into the machine's own folders.

BeforeAll {
    . (Join-Path $PSScriptRoot 'support/StandIns.ps1')
    . (Join-Path $PSScriptRoot 'support/Wizard.ps1')
    . (Get-WizardFunctions)

    $script:Seed = 9
    $script:NameCount = 2000
    $script:MostClimbs = 4

    $script:Watched = Join-Path $TestDrive 'watched'
    $script:Chain = @('w1', 'w2', 'w3', 'inst')
    $script:Install = $script:Watched
    foreach ($part in $script:Chain) { $script:Install = Join-Path $script:Install $part }
    $script:Outside = $script:Watched
    foreach ($part in 'o1', 'o2', 'o3', 'outside') { $script:Outside = Join-Path $script:Outside $part }
    $script:Zip = Join-Path $TestDrive 'payload.zip'
    $sep = [System.IO.Path]::DirectorySeparatorChar
    $script:InstallPrefix = $script:Install + $sep

    # The folders that exist before any entry is extracted: the install
    # folder and the folders above it, up to the watched root.
    $script:Before = @(for ($k = 1; $k -le $script:Chain.Count; $k++) {
            $path = $script:Watched
            foreach ($part in $script:Chain[0..($k - 1)]) { $path = Join-Path $path $part }
            $path
        })

    # Separators and climbs come twice, so that names have segments and
    # often climb out of the install folder.
    $pieces = @('/', '/', '\', '\', '.', '..', '../', '..\', ':', 'C:', 'z:', ' ', 'a', 'b', 'bin', 'x.', 'y..', 'z ', '...', '{outside}')

    # Names of one to eight pieces; a drawn name that climbs more often than
    # the watched root allows is drawn again.
    function New-DrawnName([System.Random]$random) {
        while ($true) {
            $count = $random.Next(1, 9)
            $drawn = @(for ($k = 0; $k -lt $count; $k++) { $pieces[$random.Next($pieces.Count)] })
            $name = ($drawn -join '').Replace('{outside}', $script:Outside)
            if ($name.StartsWith('/') -and -not $name.StartsWith($script:Outside)) { $name = $script:Outside + $name }
            $climbs = 0
            foreach ($segment in $name.Split([char[]]@('/', '\'))) { if ($segment -eq '..') { $climbs++ } }
            if ($climbs -le $script:MostClimbs) { return $name }
        }
    }

    # Where the name would land if it were joined to the install folder
    # without any check, segment by segment as the platform resolves them.
    function Get-UncheckedPlace([string]$name) {
        $parts = $name.Split([char[]]@('\', '/'), [System.StringSplitOptions]::RemoveEmptyEntries)
        return [System.IO.Path]::GetFullPath([System.IO.Path]::Combine([string[]](@($script:Install) + $parts)))
    }

    function Test-Inside([string]$path) {
        return $path.StartsWith($script:InstallPrefix, [System.StringComparison]::Ordinal)
    }

    # Draws the names and extracts each from an archive of its own into a
    # fresh watched tree. Gives one record per name: how it ended, and every
    # path in the watched tree afterwards that was not there before and does
    # not lie inside the install folder.
    function Invoke-DrawnExtractions {
        $random = [System.Random]::new($script:Seed)
        $refusal = '压缩包条目指向安装位置之外，已拒绝：'
        for ($n = 0; $n -lt $script:NameCount; $n++) {
            $name = New-DrawnName $random
            if ([System.IO.Directory]::Exists($script:Watched)) { [System.IO.Directory]::Delete($script:Watched, $true) }
            [void][System.IO.Directory]::CreateDirectory($script:Install)
            New-TestArchive -Path $script:Zip -Entries @(@{ Name = $name; Text = 'drawn' })

            $outcome = 'written'
            $message = ''
            try {
                Extract-Payload $script:Zip $script:Install $null
            } catch {
                $message = $_.Exception.Message
                $outcome = if ($message -eq ($refusal + $name)) { 'refused' } else { 'failed' }
            }
            $stray = [System.Collections.Generic.List[string]]::new()
            $written = [System.Collections.Generic.List[string]]::new()
            foreach ($path in [System.IO.Directory]::GetFileSystemEntries($script:Watched, '*', [System.IO.SearchOption]::AllDirectories)) {
                if (Test-Inside $path) { $written.Add($path) } elseif ($script:Before -notcontains $path) { $stray.Add($path) }
            }
            $place = Get-UncheckedPlace $name
            [pscustomobject]@{
                Name          = $name
                Outcome       = $outcome
                Message       = $message
                Stray         = $stray
                Written       = $written
                Unchecked     = $place
                PlaceIsFolder = [System.IO.Directory]::Exists($place)
                PlaceHolds    = if ([System.IO.File]::Exists($place)) { [System.IO.File]::ReadAllText($place) } else { $null }
            }
        }
    }

    $script:Results = @(Invoke-DrawnExtractions)
}

Describe 'Extract-Payload on drawn entry names' {
    It 'writes nothing outside the install folder for any name' {
        $escaped = @($script:Results | Where-Object { $_.Stray.Count -gt 0 } |
                ForEach-Object { "[$($_.Name)] ($($_.Outcome)) wrote $($_.Stray -join ', ')" })
        $escaped | Should -BeNullOrEmpty
    }

    It 'writes nothing at all for a name it refuses' {
        $written = @($script:Results | Where-Object { $_.Outcome -eq 'refused' -and $_.Written.Count -gt 0 } |
                ForEach-Object { "[$($_.Name)] wrote $($_.Written -join ', ')" })
        $written | Should -BeNullOrEmpty
    }

    It 'refuses every name that would land outside without the check' {
        $through = @($script:Results | Where-Object { -not (Test-Inside ($_.Unchecked + [System.IO.Path]::DirectorySeparatorChar)) -and $_.Outcome -ne 'refused' } |
                ForEach-Object { "[$($_.Name)] ($($_.Outcome)) would land at $($_.Unchecked)" })
        $through | Should -BeNullOrEmpty
    }

    It 'writes a file entry it takes at the place the name gives, with its content' {
        $wrong = @($script:Results | Where-Object { $_.Outcome -eq 'written' -and -not $_.Name.EndsWith('/') -and $_.PlaceHolds -ne 'drawn' } |
                ForEach-Object { "[$($_.Name)] not at $($_.Unchecked)" })
        $wrong | Should -BeNullOrEmpty
    }

    It 'fails otherwise only where the name leaves no file to write' {
        # A name such as "." or "a/" without content resolves to a folder,
        # which cannot be replaced by a file.
        $odd = @($script:Results | Where-Object { $_.Outcome -eq 'failed' -and -not $_.PlaceIsFolder } |
                ForEach-Object { "[$($_.Name)] failed: $($_.Message)" })
        $odd | Should -BeNullOrEmpty
    }

    It 'draws names of every kind: refused, written, and ones that climb out of the install folder' {
        # Without this the properties above could hold for a draw that never
        # tried anything dangerous.
        $climbing = @($script:Results | Where-Object { -not (Test-Inside ($_.Unchecked + [System.IO.Path]::DirectorySeparatorChar)) })
        $absolute = @($script:Results | Where-Object { $_.Name.StartsWith($script:Outside) })
        $written = @($script:Results | Where-Object { $_.Outcome -eq 'written' })
        $refused = @($script:Results | Where-Object { $_.Outcome -eq 'refused' })
        Write-Host ("    {0} names (seed {1}): {2} refused, {3} written, {4} failed otherwise; {5} climb out, {6} absolute" -f
            $script:Results.Count, $script:Seed, $refused.Count, $written.Count,
            ($script:Results.Count - $refused.Count - $written.Count), $climbing.Count, $absolute.Count)
        $climbing.Count | Should -BeGreaterThan 100
        $absolute.Count | Should -BeGreaterThan 100
        $written.Count | Should -BeGreaterThan 300
        $refused.Count | Should -BeGreaterThan 300
    }
}
