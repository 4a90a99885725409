import { useNavigate, useParams, useSearchParams } from 'react-router';
import { Button, ButtonColor } from '../../components/Button';
import { profileOf } from '../../editions/channels';
import { PageIcon } from '../../components/icons/catalogueIcons';
import { channelOfQuery } from '../browse/modLinks';
import { shortDateText } from '../browse/modText';
import { useModsOf } from '../installedModsStore';
import { openModFolder } from '../actions/openModFolder';
import { removeImportedModFromPage } from '../actions/removeMod';
import { toggleImportedMod } from '../actions/toggleMod';
import { useEnsuredModList } from '../modList';
import { DetailsRow, FolderRow, ModPage } from './ModPageFrame';
import { useModFolder } from './useModFolder';

// A mod imported from the game folder: it lives only in the edition's store.
export function ImportedModPage() {
  const { modId = '' } = useParams();
  const [query] = useSearchParams();
  const channel = channelOfQuery(query);
  const profile = profileOf(channel);
  const navigate = useNavigate();
  const listed = useEnsuredModList(profile);
  const mod = useModsOf(profile).find((installed) => installed.id === modId);
  const folder = useModFolder(profile, mod?.id);
  if (!listed) return <ModPage channel={channel} />;
  if (!mod) {
    return (
      <ModPage channel={channel}>
        <p className="mod-page__note">Mod not found.</p>
      </ModPage>
    );
  }
  const fileCount = mod.files.length;
  const remove = async () => {
    if (await removeImportedModFromPage(profile, mod)) navigate(`/k7/${channel}`, { state: { activeTab: 'mods' } });
  };
  return (
    <ModPage channel={channel}>
      <header className="mod-page__header">
        <h1 className="mod-page__title">{mod.name}</h1>
        <p className="mod-page__byline">Imported mod{fileCount > 1 && ` · ${fileCount} files`}</p>
      </header>
      <div className="mod-page__columns">
        <main className="mod-page__main">
          <section className="mod-section">
            <h2 className="mod-section__title">Files</h2>
            {mod.files.map((file) => (
              <div key={file.filename} className="mod-file">
                <PageIcon />
                <span className="mod-file__name">{file.filename}</span>
                <span className="mod-file__size">({file.type})</span>
              </div>
            ))}
          </section>
        </main>
        <aside className="mod-page__side">
          <section className="mod-card-box mod-actions">
            <Button colour={mod.enabled ? ButtonColor.GREEN : ButtonColor.GRAY} onClick={() => void toggleImportedMod(profile, mod)}>
              {mod.enabled ? 'Enabled' : 'Disabled'}
            </Button>
            <Button colour={ButtonColor.RED} onClick={() => void remove()}>
              Remove
            </Button>
          </section>
          <section className="mod-card-box mod-details">
            <h2 className="mod-section__title">Details</h2>
            <DetailsRow label="Type">Imported</DetailsRow>
            <DetailsRow label="Files">{fileCount}</DetailsRow>
            <DetailsRow label="Load Order">#{mod.loadOrder}</DetailsRow>
            <DetailsRow label="Status">{mod.enabled ? 'Active' : 'Inactive'}</DetailsRow>
            <DetailsRow label="Imported">{shortDateText(mod.installedAt)}</DetailsRow>
            {folder && <FolderRow path={folder} onOpen={() => void openModFolder(profile, mod.id)} />}
          </section>
        </aside>
      </div>
    </ModPage>
  );
}
